/*
 * Checks the rules for named table entries, using application ids as the example: which names are
 * accepted, how a table finds, renames and protects its entries, and how it counts their users.
 * Names are compared without regard to letter case, and a table keeps its keys in step when an
 * entry is renamed. Most of the table tests work on a table outside any document; only the
 * reference counting needs one, since an entry and its user must belong to the same document.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "draftel/CadDocument.h"
#include "draftel/Exceptions.h"
#include "draftel/Tables/Collections/AppIdsTable.h"
#include "draftel/Tables/ViewportEntityHeader.h"

using namespace Draftel;
using Tables::AppId;
using Tables::Collections::AppIdsTable;

namespace {

TEST(TableEntryTest, NamesAreChecked) {
    // An empty name and a blank one are both refused, but with different messages; the blank one
    // gets the same message as SetName.
    EXPECT_RAISES(ArgumentNullException, AppId(""), "AppId must have a name.");
    EXPECT_RAISES(ArgumentNullException, AppId("  "), "Table entry [Draftel.Tables.AppId] must have a name");
    AppId app("X");
    EXPECT_RAISES(ArgumentNullException, app.SetName(" "), "Table entry [Draftel.Tables.AppId] must have a name");
    EXPECT_EQ(app.Name(), "X");
    EXPECT_EQ(app.ToString(), "APPID:X");
    // The constructor without a name is exempt, so an entry may stay nameless until a table takes
    // it in.
    EXPECT_EQ(AppId().Name(), "");
}

TEST(TableEntryTest, ViewportEntityHeaderTakesAnyName) {
    Tables::ViewportEntityHeader header;
    int raised = 0;
    header.OnNameChanged.Subscribe(&raised, [&](OnNameChangedArgs&) { ++raised; });
    header.SetName("");
    header.SetName("  ");
    EXPECT_EQ(header.Name(), "  ");
    // Neither assignment raises the name event, so a subscriber cannot follow this type's names.
    EXPECT_EQ(raised, 0);
}

TEST(TableEntryTest, DxfValidity) {
    AppId bad("a|b");
    std::vector<std::string> errors;
    EXPECT_FALSE(bad.IsValid(CadFileFormat::DXF, ACadVersion::AC1018, errors));
    EXPECT_EQ(errors, (std::vector<std::string>{"Draftel.Tables.AppId: Name has an invalid name for a DXF file."}));
    // The bar is refused for DXF only; the same entry is valid for DWG.
    EXPECT_TRUE(bad.IsValid(CadFileFormat::DWG, ACadVersion::AC1018, errors));
}

class TableTest : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so no entries carry over between
    // them.
    std::shared_ptr<AppIdsTable> table = std::make_shared<AppIdsTable>();
};

TEST_F(TableTest, KeysIgnoreCaseAndDuplicatesAreRefused) {
    auto first = std::make_shared<AppId>("Layer");
    table->Add(first);
    EXPECT_EQ(first->Owner(), table.get());
    EXPECT_THROW(table->Add(std::make_shared<AppId>("LAYER")), ArgumentException);
    // TryAdd answers a taken name with the entry already there, where Add throws. Either way the
    // new object stays out and the count remains 1.
    EXPECT_EQ(table->TryAdd(std::make_shared<AppId>("layer")), first);
    EXPECT_EQ(table->Count(), 1);
    EXPECT_THROW((*table)["missing"], KeyNotFoundException);
    EXPECT_RAISES(KeyNotFoundException, (*table)["missing"], "The given key 'missing' was not present in the dictionary.");
}

TEST_F(TableTest, UnnamedRecordsGetGeneratedNames) {
    auto a = std::make_shared<AppId>();
    auto b = std::make_shared<AppId>();
    table->Add(a);
    table->Add(b);
    // The names are given on adding, not on construction, and are numbered from 0 in the order of
    // adding.
    EXPECT_EQ(a->Name(), "unnamed0");
    EXPECT_EQ(b->Name(), "unnamed1");
}

TEST_F(TableTest, RenamesRekey) {
    auto app = std::make_shared<AppId>("OLD");
    auto other = std::make_shared<AppId>("OTHER");
    table->Add(app);
    table->Add(other);
    app->SetName("NEW");
    EXPECT_TRUE(table->Contains("new"));
    EXPECT_FALSE(table->Contains("old"));
    // OTHER is taken, so the rename is refused and the entry keeps its former name.
    EXPECT_THROW(app->SetName("other"), ArgumentException);
    EXPECT_EQ(app->Name(), "NEW");
    // Renaming to its own name, or to another letter case of it, is no duplicate.
    app->SetName("NEW");
    app->SetName("New");
    EXPECT_EQ(app->Name(), "New");
    EXPECT_EQ((*table)["NEW"], app);
    EXPECT_EQ(table->Count(), 2);
}

TEST_F(TableTest, DefaultEntries) {
    table->Add(std::make_shared<AppId>("acad"));
    table->CreateDefaultEntries();
    // The entry acad already fills the place of the default ACAD, so no second one is created. It
    // keeps its own spelling and is protected like a default entry, as the next check shows.
    EXPECT_EQ(table->Count(), 1);
    auto acad = (*table)["ACAD"];
    EXPECT_RAISES(ArgumentException, acad->SetName("X"), "The name acad belongs to a default entry.");
    EXPECT_EQ(acad->Name(), "acad");
    // A record outside any table is renamed freely.
    AppId loose("ACAD");
    loose.SetName("X");
    EXPECT_EQ(loose.Name(), "X");
}

TEST_F(TableTest, UpdateReferenceKeepsOneEntryPerName) {
    // The document is built with false and gets its header by hand before the table is registered
    // with it.
    auto document = std::make_unique<CadDocument>(false);
    document->Header = std::make_shared<CadHeader>();
    document->RegisterCollection(*table);
    auto user = std::make_shared<AppId>("USER");
    // The user has to be in the document itself, because UpdateReference refuses one from outside.
    table->Add(user);

    std::shared_ptr<AppId> assigned;
    auto fresh = std::make_shared<AppId>("MINE");
    // The entry is not in the table yet, so this call adds it, records the user and hands the
    // entry back both as the result and through assigned.
    EXPECT_EQ(table->UpdateReference(user.get(), fresh, assigned), fresh);
    EXPECT_EQ(assigned, fresh);
    EXPECT_EQ(fresh->Document(), document.get());
    auto sameName = std::make_shared<AppId>("mine");
    // The name differs only in letter case, so the user is pointed to the existing entry and the
    // new object is not taken in. The count below stays at 1 because the same user is recorded
    // only once.
    EXPECT_EQ(table->UpdateReference(user.get(), sameName, assigned), fresh);
    EXPECT_EQ(assigned, fresh);
    EXPECT_EQ(table->ReferenceCount("MINE"), 1u);

    // A rename moves the register to the new name.
    fresh->SetName("THEIRS");
    EXPECT_EQ(table->ReferenceCount("THEIRS"), 1u);
    table->RemoveReference("THEIRS", user.get());
    EXPECT_EQ(table->ReferenceCount("THEIRS"), 0u);

    // This entry was never added to a table, so it belongs to no document and cannot be a user.
    AppId outsider("OUT");
    EXPECT_RAISES(ArgumentException, table->UpdateReference(&outsider, fresh, assigned),
                  "The reference must belong to the same document as the table.");
    EXPECT_RAISES(ArgumentNullException, table->UpdateReference(nullptr, fresh, assigned), "The reference cannot be null.");
}

}  // namespace

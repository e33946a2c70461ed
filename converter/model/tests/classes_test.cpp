/*
 * Tests class records, the collection that holds them in a document, and the objects that take
 * their names from them. The collection tests move from adding and finding records, through
 * counting and numbering, to a full update from a drawing's contents. The remaining tests cover
 * the record of a dictionary with a default entry, the release of that entry, and the names of
 * unknown objects with and without a record.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "draftel/CadDocument.h"
#include "draftel/Classes/DxfClass.h"
#include "draftel/Entities/UnknownEntity.h"
#include "draftel/Exceptions.h"
#include "draftel/Objects/CadDictionaryWithDefault.h"
#include "draftel/Objects/DictionaryVariable.h"
#include "draftel/Objects/UnknownNonGraphicalObject.h"

using namespace Draftel;
using Classes::DxfClass;

namespace {

// Replaces the default class number of 500 with 0 unless one is given, so a later 500 must come
// from renumbering.
std::shared_ptr<DxfClass> record(const std::string& name, std::int16_t number = 0) {
    auto r = std::make_shared<DxfClass>();
    r->DxfName = name;
    r->ClassNumber = number;
    return r;
}

// The entity flag follows the item class id: 498 marks an entity and 499 an ordinary object.
TEST(DxfClassTest, ItemClassIdSetsEntityFlagAndText) {
    DxfClass r;
    EXPECT_EQ(r.ApplicationName, "ObjectDBX Classes");
    EXPECT_EQ(r.ClassNumber, 500);
    r.SetItemClassId(498);
    EXPECT_TRUE(r.IsAnEntity);
    r.SetItemClassId(499);
    EXPECT_FALSE(r.IsAnEntity);
    r.DxfName = "LAYOUT";
    r.ClassNumber = 503;
    EXPECT_EQ(r.ToString(), "LAYOUT:503");
}

TEST(DxfClassCollectionTest, NamesIgnoreCase) {
    CadDocument document(false);
    auto& classes = document.Classes();
    auto layout = record("LAYOUT");
    classes.Add(layout);
    // Add throws on a name already present in another case, while TryAdd reports it by returning
    // false.
    EXPECT_THROW(classes.Add(record("layout")), ArgumentException);
    EXPECT_FALSE(classes.TryAdd(record("Layout")));
    EXPECT_EQ(classes.Find("layout"), layout);
    EXPECT_TRUE(classes.Contains(layout));
    // Contains asks for the very same record; an equal name is not enough, unlike with Find.
    EXPECT_FALSE(classes.Contains(record("LAYOUT")));
    EXPECT_EQ(classes.Count(), 1);
}

TEST(DxfClassCollectionTest, CountsAndNumbers) {
    CadDocument document(false);
    auto& classes = document.Classes();
    auto first = record("IMAGE");
    // An absent record is added with a count of 1. The second call finds it by name regardless of
    // case and raises that count to 2 instead of adding another.
    classes.IncreaseInstanceCount(first);
    classes.IncreaseInstanceCount(record("image"));
    EXPECT_EQ(classes.Count(), 1);
    EXPECT_EQ(first->InstanceCount, 2);
    classes.Add(record("B", 7));
    classes.Add(record("C", 3));
    // Numbers are handed out again from 500 in the order of insertion, so the 7 and 3 given above
    // play no part.
    classes.ResetClassNumbers();
    const auto values = classes.Values();
    EXPECT_EQ(values[0]->ClassNumber, 500);
    EXPECT_EQ(values[1]->ClassNumber, 501);
    EXPECT_EQ(values[2]->ClassNumber, 502);
}

TEST(DxfClassCollectionTest, UpdateFromTheDrawing) {
    CadDocument document;
    auto variables = document.RootDictionary()->GetEntry<Objects::CadDictionary>("AcDbVariableDictionary");
    ASSERT_NE(variables, nullptr);
    // A new drawing already holds the six default variables.
    variables->Add(std::make_shared<Objects::DictionaryVariable>("MYVAR", "1"));
    variables->Add(std::make_shared<Objects::DictionaryVariable>("OTHERVAR", "2"));
    // A record read from the file whose objects are gone, listed first.
    auto stale = record("STALE", 600);
    // A non-zero count, so that the 0 expected later shows a fresh count and not an untouched
    // field.
    stale->InstanceCount = 9;
    document.Classes().Add(stale);

    // With false, a record without objects stays in the list at count 0 and still takes a number,
    // here 500.
    document.UpdateDxfClasses(false);
    // The new drawing's class-defined objects in handle order: the scales, the "Standard" multileader
    // and table styles, the variables, the three materials and the two layouts; the variables added
    // here count with them.
    struct Expected {
        const char* dxfName;
        int count;
    };
    const Expected afterUpdate[] = {{"STALE", 0},         {"SCALE", 17},   {"MLEADERSTYLE", 1}, {"TABLESTYLE", 1},
                                    {"DICTIONARYVAR", 8}, {"MATERIAL", 3}, {"LAYOUT", 2}};
    auto values = document.Classes().Values();
    // Must hold before the loop, which indexes the expected table by position.
    ASSERT_EQ(values.size(), std::size(afterUpdate));
    EXPECT_EQ(values[0], stale);
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(values[i]->DxfName, afterUpdate[i].dxfName);
        EXPECT_EQ(values[i]->InstanceCount, afterUpdate[i].count) << afterUpdate[i].dxfName;
        EXPECT_EQ(values[i]->ClassNumber, 500 + static_cast<int>(i)) << afterUpdate[i].dxfName;
    }
    EXPECT_EQ(values[4]->CppClassName, "AcDbDictionaryVar");
    EXPECT_EQ(values[4]->ItemClassId(), 499);

    // With true, unused records are removed, so the list is one shorter, each entry moves up a
    // place and numbering starts again at 500 with SCALE.
    document.UpdateDxfClasses(true);
    values = document.Classes().Values();
    ASSERT_EQ(values.size(), std::size(afterUpdate) - 1);
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(values[i]->DxfName, afterUpdate[i + 1].dxfName);
        EXPECT_EQ(values[i]->ClassNumber, 500 + static_cast<int>(i));
    }
}

TEST(ClassRecords, DictionaryWithDefault) {
    const auto r = Objects::CadDictionaryWithDefault().GetDxfClass();
    EXPECT_EQ(r->DxfName, "ACDBDICTIONARYWDFLT");
    EXPECT_EQ(r->ProxyFlags, Classes::ProxyFlags::R13FormatProxy);
    EXPECT_EQ(static_cast<int>(r->DwgVersion), 22);
    EXPECT_EQ(r->MaintenanceVersion, 42);
    // Each call makes a new record. The first is still held by r, so the two addresses cannot
    // coincide by chance.
    EXPECT_NE(r, Objects::CadDictionaryWithDefault().GetDxfClass());
}

TEST(ClassRecords, DefaultEntryLeavesTheDocument) {
    CadDocument document;
    auto dictionary = std::make_shared<Objects::CadDictionaryWithDefault>();
    // The dictionary joins the document before it gets its entry, so the entry is expected to
    // belong to the document as well.
    document.RootDictionary()->Add("PLOTSTYLES", dictionary);
    auto entry = std::make_shared<Objects::CadDictionary>("Normal");
    dictionary->Add(entry);
    dictionary->SetDefaultEntry(entry);
    EXPECT_EQ(entry->Document(), &document);
    // Clearing the default also takes the entry out of the document, although it had been added to
    // the dictionary by Add.
    dictionary->SetDefaultEntry(nullptr);
    EXPECT_EQ(entry->Document(), nullptr);
}

}  // namespace

// The object name comes from DxfName and the subclass marker from CppClassName. A null record is
// accepted and gives fixed fallback names, which are the same for the entity and the non-graphical
// object.
TEST(UnknownObjects, NamedFromTheirClassRecords) {
    auto record = std::make_shared<Draftel::Classes::DxfClass>();
    record->DxfName = "ACMFCFRAME";
    record->CppClassName = "AcmFcfFrame";
    const Draftel::Entities::UnknownEntity entity(record);
    EXPECT_EQ(entity.ObjectName(), "ACMFCFRAME");
    EXPECT_EQ(entity.SubclassMarker(), "AcmFcfFrame");
    EXPECT_EQ(entity.DxfClass(), record);
    const Draftel::Entities::UnknownEntity bare(nullptr);
    EXPECT_EQ(bare.ObjectName(), "UNKNOWN");
    EXPECT_EQ(bare.SubclassMarker(), "AcDbEntity");

    const Draftel::Objects::UnknownNonGraphicalObject object(record);
    EXPECT_EQ(object.ObjectName(), "ACMFCFRAME");
    EXPECT_EQ(object.Name(), "");
    const Draftel::Objects::UnknownNonGraphicalObject bareObject(nullptr);
    EXPECT_EQ(bareObject.ObjectName(), "UNKNOWN");
    EXPECT_EQ(bareObject.SubclassMarker(), "AcDbEntity");
}

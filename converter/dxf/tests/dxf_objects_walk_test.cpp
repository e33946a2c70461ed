/*
 * Writes the whole objects section of a probe document and checks which objects the writer
 * reaches, in what order and how often. The helper objectsSection() queues the root dictionary and
 * any extra objects, runs the writer and returns the section as code and value pairs. From these,
 * records() and entriesOf() extract name and handle pairs for comparison. Documents and
 * configuration have to be set up before objectsSection() is called, because its result shows the
 * state at that one write.
 */
#include <gtest/gtest.h>

#include "DxfRecordProbe.h"
#include "draftel/Entities/Line.h"
#include "draftel/Objects/CadDictionaryWithDefault.h"
#include "draftel/Objects/DictionaryVariable.h"
#include "draftel/Objects/XRecord.h"
#include "draftel/Tables/BlockRecord.h"

using namespace Draftel;
using namespace Draftel::Objects;
using DxfRecordProbe::Groups;
using DxfRecordProbe::Probe;
using DxfRecordProbe::hex;

namespace {

// The OBJECTS section of the probe's drawing, seeded with the root dictionary and then the given
// objects, as the writer driver and the earlier sections seed it.
Groups objectsSection(Probe& probe, std::initializer_list<std::shared_ptr<CadObject>> queued = {}) {
    // The root goes in first, so its record leads the section; the order test relies on finding it
    // at index 0.
    probe.Holder.Objects.push_back(probe.Document.RootDictionary());
    for (const auto& object : queued) probe.Holder.Objects.push_back(object);
    return probe.Write([](Draftel::IO::DXF::DxfSectionWriterBase& section) { section.Write(); });
}

// The (name, handle) of each record of the section, in order.
std::vector<std::pair<std::string, std::string>> records(const Groups& groups) {
    std::vector<std::pair<std::string, std::string>> out;
    // The bound i + 1 keeps the look at the following pair inside the list and also holds for an
    // empty one. SECTION is followed by code 2 and ENDSEC by nothing, so neither is taken for a
    // record.
    for (std::size_t i = 0; i + 1 < groups.size(); ++i) {
        if (groups[i].first == 0 && groups[i + 1].first == 5) out.emplace_back(groups[i].second, groups[i + 1].second);
    }
    return out;
}

// The (name, handle) entries listed by the dictionary record with that handle.
std::vector<std::pair<std::string, std::string>> entriesOf(const Groups& groups, std::uint64_t handle) {
    // The slice starts at the record's 5 pair and stops before the next 0 pair, so entries of
    // later dictionaries stay out.
    const Groups record = DxfRecordProbe::Slice(groups, 5, hex(handle), 0);
    std::vector<std::pair<std::string, std::string>> out;
    for (std::size_t i = 0; i + 1 < record.size(); ++i) {
        // The handle comes right after its name, under 350 or 360 depending on the owner flag, so
        // its code is not tested here.
        if (record[i].first == 3) out.emplace_back(record[i].second, record[i + 1].second);
    }
    return out;
}

}  // namespace

TEST(DxfObjectsWalk, RootListsOnlyFilledEntriesAndNeverTheMaterials) {
    Probe probe;
    auto root = probe.Document.RootDictionary();
    auto variables = root->GetEntry<CadDictionary>(CadDictionary::VariableDictionary);
    // Stops the test here, since the pointer is dereferenced below.
    ASSERT_TRUE(variables);
    auto variable = std::make_shared<DictionaryVariable>("TARNVALE_SHEET", "A3");
    variables->Add(variable);
    auto materials = root->GetEntry<CadDictionary>(CadDictionary::AcadMaterial);
    ASSERT_TRUE(materials);
    // The materials get an entry so that their absence from the output cannot be put down to being
    // empty, which is the reason for the group dictionary.
    materials->Add(std::make_shared<XRecord>("Rust"));
    auto groups = root->GetEntry<CadDictionary>(CadDictionary::AcadGroup);
    ASSERT_TRUE(groups && groups->Count() == 0);

    const Groups section = objectsSection(probe);
    EXPECT_EQ(section.front(), (std::pair<int, std::string>{0, "SECTION"}));
    EXPECT_EQ(section[1], (std::pair<int, std::string>{2, "OBJECTS"}));
    EXPECT_EQ(section.back(), (std::pair<int, std::string>{0, "ENDSEC"}));
    const auto entries = entriesOf(section, root->Handle());
    const auto listed = [&](const std::string& name) {
        for (const auto& entry : entries) {
            if (entry.first == name) return true;
        }
        return false;
    };
    EXPECT_TRUE(listed(CadDictionary::VariableDictionary));
    EXPECT_FALSE(listed(CadDictionary::AcadMaterial));
    EXPECT_FALSE(listed(CadDictionary::AcadGroup));
    // Neither the materials nor the empty group dictionary is written, nor what the materials hold.
    EXPECT_EQ(DxfRecordProbe::CountOf(section, 5, hex(materials->Handle())), 0);
    EXPECT_EQ(DxfRecordProbe::CountOf(section, 5, hex(groups->Handle())), 0);
    // The xrecord held by the materials must not slip out on its own: leaving out a dictionary
    // leaves out its contents as well.
    EXPECT_EQ(DxfRecordProbe::CountOf(section, 0, "XRECORD"), 0);
    EXPECT_EQ(DxfRecordProbe::CountOf(section, 5, hex(variable->Handle())), 1);
}

TEST(DxfObjectsWalk, EarlierQueuedObjectsComeBeforeTheRootsEntriesAndEachIsWrittenOnce) {
    Probe probe;
    auto root = probe.Document.RootDictionary();
    auto variables = root->GetEntry<CadDictionary>(CadDictionary::VariableDictionary);
    auto variable = std::make_shared<DictionaryVariable>("TARNVALE_SCALE", "1:1");
    variables->Add(variable);
    // An extension dictionary queued by its owner is written even when empty.
    auto line = std::make_shared<Entities::Line>();
    probe.Document.ModelSpace()->Entities().Add(line);
    // The line owns this dictionary, which is why its record below names the line's handle under
    // 330.
    auto extension = line->CreateExtendedDictionary();

    // The variable dictionary is queued before the section and again by the root.
    const Groups section = objectsSection(probe, {extension, variables});
    const auto written = records(section);
    // The root, the extension, the variable dictionary and the variable make at least four
    // records; the check also guards the indexing that follows.
    ASSERT_GE(written.size(), 4u);
    EXPECT_EQ(written[0], (std::pair<std::string, std::string>{"DICTIONARY", hex(root->Handle())}));
    EXPECT_EQ(written[1], (std::pair<std::string, std::string>{"DICTIONARY", hex(extension->Handle())}));
    EXPECT_EQ(written[2], (std::pair<std::string, std::string>{"DICTIONARY", hex(variables->Handle())}));
    EXPECT_EQ(DxfRecordProbe::CountOf(section, 5, hex(variables->Handle())), 1);
    // The variable was queued by its dictionary, after the root's own entries.
    const auto position = [&](const std::string& handle) {
        // A handle without a record gets the list's size, a position behind all records, so a root
        // entry that was not written fails the comparison below.
        for (std::size_t i = 0; i < written.size(); ++i) {
            if (written[i].second == handle) return i;
        }
        return written.size();
    };
    // The queue works first in, first out. The root's record appends the root's entries behind the
    // extension and the variable dictionary; the variable joins only when its dictionary is
    // written, and so comes after all of them.
    for (const auto& entry : entriesOf(section, root->Handle())) {
        EXPECT_LT(position(entry.second), position(hex(variable->Handle()))) << entry.first;
    }
    EXPECT_EQ(DxfRecordProbe::Slice(section, 5, hex(extension->Handle()), 0),
              (Groups{{5, hex(extension->Handle())},
                      {330, hex(line->Handle())},
                      {100, "AcDbDictionary"},
                      {280, "0"},
                      {281, "0"}}));
}

TEST(DxfObjectsWalk, HardOwnersListWith360AndADefaultDictionaryEndsWithItsMarker) {
    Probe probe;
    auto root = probe.Document.RootDictionary();
    auto styles = std::make_shared<CadDictionaryWithDefault>();
    root->Add("ACAD_PLOTSTYLENAME", styles);
    // Setting this here affects how the styles list Normal, under 360, and turns 280 into 1. The
    // root's entry for the styles still uses 350.
    styles->HardOwnerFlag = true;
    // KeepExisting comes out as 281 with the value 1.
    styles->ClonningFlags = DictionaryCloningFlags::KeepExisting;
    auto normal = std::make_shared<XRecord>("Normal");
    styles->Add(normal);

    const Groups groups = objectsSection(probe);
    // The marker for the default variant comes after the entries, not next to the first marker.
    EXPECT_EQ(DxfRecordProbe::Slice(groups, 5, hex(styles->Handle()), 0),
              (Groups{{5, hex(styles->Handle())},
                      {330, hex(root->Handle())},
                      {100, "AcDbDictionary"},
                      {280, "1"},
                      {281, "1"},
                      {3, "Normal"},
                      {360, hex(normal->Handle())},
                      {100, "AcDbDictionaryWithDefault"}}));
    // The root is a soft owner.
    const Groups rootRecord = DxfRecordProbe::Slice(groups, 5, hex(root->Handle()), 0);
    EXPECT_EQ(DxfRecordProbe::CountOf(rootRecord, 350, hex(styles->Handle())), 1);
}

TEST(DxfObjectsWalk, XRecordsSwitchedOffAreNeitherListedNorWritten) {
    Probe probe;
    probe.Configuration.WriteXRecords = false;
    auto root = probe.Document.RootDictionary();
    auto data = std::make_shared<CadDictionary>("APP_DATA");
    root->Add(data);
    data->Add(std::make_shared<XRecord>("one"));
    // This second entry keeps the dictionary from ending up with nothing to list, so its record
    // can be examined with the xrecord gone.
    data->Add(std::make_shared<DictionaryVariable>("two", "2"));

    const Groups groups = objectsSection(probe);
    EXPECT_EQ(DxfRecordProbe::CountOf(groups, 0, "XRECORD"), 0);
    const auto entries = entriesOf(groups, data->Handle());
    // Besides checking the count, this protects the access to the first element.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].first, "two");
}

TEST(DxfObjectsWalk, EachObjectOnceAndTwoObjectsWithOneHandleBoth) {
    // An object queued twice is written once; two objects under one handle are two objects, and
    // the writer's handle repair gives the second a handle of its own.
    Probe probe;
    auto first = std::make_shared<DictionaryVariable>("A", "first");
    auto second = std::make_shared<DictionaryVariable>("B", "second");
    // Neither variable joins the document, so both keep the same handle until the section is
    // written.
    first->SetHandle(0x7000);
    second->SetHandle(0x7000);
    // The repeated object is not next to its first appearance, so the writer has to remember
    // objects across others.
    const Groups groups = objectsSection(probe, {first, second, first});
    // Code 1 carries the variable's value, which tells the two objects apart where their shared
    // handle cannot.
    EXPECT_EQ(DxfRecordProbe::CountOf(groups, 1, "first"), 1);
    EXPECT_EQ(DxfRecordProbe::CountOf(groups, 1, "second"), 1);
}

/*
 * Compares the DXF records of single non-graphical objects with expected lists of group code and
 * value pairs. The tests build an object by hand, pass it with a fresh probe to record(), and
 * match the result in full, so a missing, extra or reordered pair fails. Objects that a record
 * must point to join the probe's document first, and the expected handles are read back from them
 * instead of being fixed numbers. Configuration switches and object fields have to be set before
 * record() runs.
 */
#include <gtest/gtest.h>

#include "DxfRecordProbe.h"
#include "draftel/Entities/Line.h"
#include "draftel/Objects/DictionaryVariable.h"
#include "draftel/Objects/Group.h"
#include "draftel/Objects/SortEntitiesTable.h"
#include "draftel/Objects/SpatialFilter.h"
#include "draftel/Objects/XRecord.h"
#include "draftel/Tables/BlockRecord.h"

using namespace Draftel;
using namespace Draftel::Objects;
using DxfRecordProbe::Groups;
using DxfRecordProbe::Probe;
using DxfRecordProbe::record;
using DxfRecordProbe::hex;
using Vexmath::XYZ;

namespace {

// The line is already in model space when it is returned, so the handle a test reads from it is
// the one it has in the document.
std::shared_ptr<Entities::Line> addLine(CadDocument& document) {
    auto line = std::make_shared<Entities::Line>();
    document.ModelSpace()->Entities().Add(line);
    return line;
}

}  // namespace

TEST(DxfObjectRecords, DictionaryVariableWritesValueAndSchema) {
    Probe probe;
    DictionaryVariable variable("CANNOSCALE", "1:1");
    variable.ObjectSchemaNumber = 2;
    // The name CANNOSCALE is absent from the record: in the objects section a variable's name is
    // the key in the dictionary that lists it.
    EXPECT_EQ(record(probe, variable), (Groups{{100, "DictionaryVariables"}, {1, "1:1"}, {280, "2"}}));
}

TEST(DxfObjectRecords, GroupNamedOrAnonymousWithItsEntities) {
    struct Case {
        const char* name;
        const char* unnamed;
    };
    // A leading asterisk and a name of blanks both count as unnamed and give 70 the value 1; PARTS
    // gives 0.
    for (const Case& c : {Case{"*A1", "1"}, Case{"PARTS", "0"}, Case{"   ", "1"}}) {
        Probe probe;
        auto group = std::make_shared<Group>(c.name);
        probe.Document.AddCadObject(group);
        auto first = addLine(probe.Document);
        auto second = addLine(probe.Document);
        group->Add(first);
        group->Add(second);
        // Switched off so that pair 71 must read 0.
        group->Selectable = false;
        // The 300 pair stays even with an empty value, and the 340 pairs follow the order of the
        // Add calls.
        EXPECT_EQ(record(probe, *group), (Groups{{100, "AcDbGroup"},
                                                 {300, ""},
                                                 {70, c.unnamed},
                                                 {71, "0"},
                                                 {340, hex(first->Handle())},
                                                 {340, hex(second->Handle())}}))
            << c.name;
    }
}

TEST(DxfObjectRecords, XRecordEntriesByTheKindOfTheirCode) {
    Probe probe;
    auto line = addLine(probe.Document);
    XRecord xrecord("DATA");
    xrecord.CloningFlags = DictionaryCloningFlags::KeepExisting;
    xrecord.CreateEntry(1, std::string("text"));
    // The value's type decides the shape, not the code alone: this point spreads over codes 10, 20
    // and 30, while the plain 4.5 under the same code 10 remains one pair.
    xrecord.CreateEntry(10, XYZ(1, 2, 3));
    xrecord.CreateEntry(10, 4.5);
    // A bare number under a handle code yields no pair, so 2A is missing below; the next entry
    // holds the object itself and is written as that object's handle.
    xrecord.CreateEntry(330, std::uint64_t{0x2A});
    xrecord.CreateEntry(330, std::shared_ptr<CadObject>(line));
    xrecord.CreateEntry(70, std::int16_t{7});
    // Code 150 yields no pair either, although its value is an ordinary number.
    xrecord.CreateEntry(150, 1.0);
    xrecord.CreateEntry(290, true);
    EXPECT_EQ(record(probe, xrecord), (Groups{{100, "AcDbXrecord"},
                                              {280, "1"},
                                              {1, "text"},
                                              {10, "1"},
                                              {20, "2"},
                                              {30, "3"},
                                              {10, "4.5"},
                                              {330, hex(line->Handle())},
                                              {70, "7"},
                                              {290, "1"}}));
}

TEST(DxfObjectRecords, XRecordEntriesUnderCodesThatShapeTheFileAreLeftOut) {
    // A damaged drawing can hold anything: as data, these would open a new record with the entry's
    // text as its name, give the record a second handle, a subclass or extended data of its own.
    Probe probe;
    XRecord xrecord("DATA");
    // Entries to be kept stand before and after the refused ones, which shows that a refused entry
    // is skipped without ending the record.
    xrecord.CreateEntry(1, std::string("kept"));
    xrecord.CreateEntry(0, std::string("LINE"));
    xrecord.CreateEntry(5, std::uint64_t{0x2A});
    xrecord.CreateEntry(105, std::uint64_t{0x2B});
    xrecord.CreateEntry(100, std::string("AcDbLine"));
    xrecord.CreateEntry(999, std::string("comment"));
    xrecord.CreateEntry(1001, std::string("ACAD"));
    // Code 1000 stays although 1001, which would open extended data, is dropped.
    xrecord.CreateEntry(1000, std::string("also kept"));
    xrecord.CreateEntry(102, std::string("{kept"));
    EXPECT_EQ(record(probe, xrecord),
              (Groups{{100, "AcDbXrecord"}, {280, "0"}, {1, "kept"}, {1000, "also kept"}, {102, "{kept"}}));
}

TEST(DxfObjectRecords, XRecordsAreLeftOutWhenSwitchedOff) {
    Probe probe;
    probe.Configuration.WriteXRecords = false;
    XRecord xrecord("DATA");
    // Not even the 100 subclass marker may remain, since a lone marker would still be part of a
    // record.
    EXPECT_TRUE(record(probe, xrecord).empty());
}

TEST(DxfObjectRecords, SortentsTableKeysFollowTheirEntitiesInDrawOrder) {
    Probe probe;
    auto first = addLine(probe.Document);
    auto second = addLine(probe.Document);
    SortEntitiesTable table(probe.Document.ModelSpace());
    // Added in the order 90, 20, 50 but written as 20, 50, 90: the sort handle sets the order, not
    // the order of the calls.
    table.Add(first, 0x90);
    table.Add(second, 0x20);
    // An entry without an entity keeps its 5 pair and just loses the 331 pair in front of it.
    table.Add(nullptr, 0x50);
    EXPECT_EQ(record(probe, table), (Groups{{100, "AcDbSortentsTable"},
                                            {330, hex(probe.Document.ModelSpace()->Handle())},
                                            {331, hex(second->Handle())},
                                            {5, "20"},
                                            {5, "50"},
                                            {331, hex(first->Handle())},
                                            {5, "90"}}));
}

TEST(DxfObjectRecords, SpatialFilterWithFrontClippingOnly) {
    Probe probe;
    SpatialFilter filter;
    filter.BoundaryPoints = {{0, 0}, {10, 5}};
    filter.ClipFrontPlane = true;
    filter.FrontDistance = 2.5;
    // Back clipping stays off, so 73 is 0 and the distance 9 must not show up in the record,
    // unlike the front distance 2.5 after 72.
    filter.BackDistance = 9;
    filter.InsertTransform.M03 = 7;
    filter.InsertTransform.M33 = 5;
    Groups expected{{100, "AcDbFilter"}, {100, "AcDbSpatialFilter"}, {70, "2"}, {10, "0"}, {20, "0"},
                    {10, "10"},          {20, "5"},                  {210, "0"}, {220, "0"}, {230, "1"},
                    {11, "0"},           {21, "0"},                  {31, "1"},  {71, "0"},  {72, "1"},
                    {40, "2.5"},         {73, "0"}};
    // Two transforms of twelve values each: the identity, then the insert transform without its last row.
    for (const char* value : {"1", "0", "0", "0", "0", "1", "0", "0", "0", "0", "1", "0"}) expected.emplace_back(40, value);
    // The matrix goes out row by row: M03 = 7 is the fourth value of the first row, while M33 = 5
    // sits in the dropped last row and appears nowhere.
    for (const char* value : {"1", "0", "0", "7", "0", "1", "0", "0", "0", "0", "1", "0"}) expected.emplace_back(40, value);
    EXPECT_EQ(record(probe, filter), expected);
}

TEST(DxfObjectRecords, SpatialFilterWithZeroNormalIsLeftOutWithWarning) {
    Probe probe;
    SpatialFilter filter;
    // A zero vector has no direction, so the filter yields no pairs and a single warning instead.
    filter.Normal = XYZ(0, 0, 0);
    EXPECT_TRUE(record(probe, filter).empty());
    ASSERT_EQ(probe.Notifications.size(), 1u);
    EXPECT_EQ(probe.Notifications[0].first, NotificationType::Warning);
    // The handle is 0 because the filter was not added to a document.
    EXPECT_EQ(probe.Notifications[0].second, "Invalid object Draftel.Objects.SpatialFilter with handle 0");
}

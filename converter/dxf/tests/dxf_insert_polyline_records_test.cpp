/*
 * These tests fix the exact order and text of the DXF groups written for block references and for
 * polylines that own vertex records. A test fills the document held by a Probe, adds the entity to
 * model space and reads back either WriteRecord, the entity's own groups, or WriteEntity, which
 * also takes in the subordinate records and the closing SEQEND. Expected lists are compared as
 * ordered vectors, so an extra, missing or moved group fails. Group values are compared as text,
 * in the form the writer prints them.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "DxfRecordProbe.h"
#include "draftel/Entities/AttributeBase.h"
#include "draftel/Entities/Insert.h"
#include "draftel/Entities/Polyline.h"
#include "draftel/Entities/Vertex.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/AppId.h"
#include "draftel/Tables/Collections/AppIdsTable.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/Tables/Collections/LayersTable.h"
#include "draftel/XData/ExtendedData.h"

using namespace Draftel;
using namespace Draftel::Entities;
using DxfRecordProbe::Groups;
using DxfRecordProbe::Probe;
using DxfRecordProbe::RecordNames;
using DxfRecordProbe::hex;
using Vexmath::XYZ;

namespace {

// Registers the block in the document's table before an insert refers to it, and returns the same
// shared object that the table was given. The insert and the table therefore agree on one block,
// and its name is what later appears under code 2.
std::shared_ptr<Tables::BlockRecord> addBlock(CadDocument& document, const std::string& name) {
    auto block = std::make_shared<Tables::BlockRecord>(name);
    document.BlockRecords()->Add(block);
    return block;
}

// The attribute belongs to no insert yet; the caller hands it over through Attributes().Add.
// Inside the body the local variable hides the function's own name, so the function can't be
// called again from there.
std::shared_ptr<AttributeEntity> attribute(const std::string& tag, const std::string& value) {
    auto attribute = std::make_shared<AttributeEntity>();
    attribute->Tag = tag;
    attribute->Value = value;
    return attribute;
}

}  // namespace

// Compares the complete record, so it also proves what is absent: with no attributes there is no
// 66 group between the marker and the block name. With one row and one column the marker stays
// AcDbBlockReference.
TEST(DxfInsertRecords, SingleInsertWritesArrayGroupsAndReference) {
    Probe probe;
    auto insert = std::make_shared<Insert>();
    insert->SetBlock(addBlock(probe.Document, "PART"));
    probe.Document.ModelSpace()->Entities().Add(insert);
    insert->InsertPoint = XYZ(5, 6, 0);
    // Changing the X scale alone shows that the three factors are independent: 41 becomes 2 while
    // 42 and 43 stay at 1.
    insert->SetXScale(2);
    // The model holds radians and the record holds degrees, so pi is expected as 180 under code
    // 50.
    insert->Rotation = std::numbers::pi;
    // The spacing has no effect on a single insert, yet it must survive: 44 is expected as 1.5
    // although both counts, 70 and 71, are 1.
    insert->ColumnSpacing = 1.5;
    EXPECT_EQ(probe.WriteRecord(*insert), (Groups{{100, "AcDbBlockReference"},
                                                  {2, "PART"},
                                                  {10, "5"},
                                                  {20, "6"},
                                                  {30, "0"},
                                                  {41, "2"},
                                                  {42, "1"},
                                                  {43, "1"},
                                                  {50, "180"},
                                                  {70, "1"},
                                                  {71, "1"},
                                                  {44, "1.5"},
                                                  {45, "0"},
                                                  {210, "0"},
                                                  {220, "0"},
                                                  {230, "1"}}));
}

// A row count above one is enough to change the marker to AcDbMInsertBlock, even though the column
// count is still 1. The array groups must stay when optional values are switched off, because the
// counts and spacings describe the array itself.
TEST(DxfInsertRecords, ArrayInsertIsMarkedMultipleAndKeepsItsGroupsWithoutOptionalValues) {
    Probe probe;
    // Must be set before the record is written, since it changes which groups the probe lets
    // through.
    probe.WriteOptional = false;
    auto insert = std::make_shared<Insert>();
    insert->SetBlock(addBlock(probe.Document, "GRID"));
    probe.Document.ModelSpace()->Entities().Add(insert);
    insert->RowCount = 3;
    insert->RowSpacing = 10;
    const Groups record = probe.WriteRecord(*insert);
    // Stops the test on an empty record, because front() on an empty vector is undefined.
    ASSERT_FALSE(record.empty());
    EXPECT_EQ(record.front(), (std::pair<int, std::string>{100, "AcDbMInsertBlock"}));
    // The slice starts at the group 70 with value 1 and ends before 210. Three rows spaced by 10
    // give 71 = 3 and 45 = 10, while the untouched column values still appear as 70 = 1 and 44 =
    // 0.
    EXPECT_EQ(DxfRecordProbe::Slice(record, 70, "1", 210), (Groups{{70, "1"}, {71, "3"}, {44, "0"}, {45, "10"}}));
}

// Checks the order in which an insert with attributes is laid out: head, its ATTRIB records in
// sequence, SEQEND, and last the extended data that was attached to the insert itself.
TEST(DxfInsertRecords, AttributesFollowTheHeadThenSeqendThenTheInsertsExtendedData) {
    Probe probe;
    auto insert = std::make_shared<Insert>();
    insert->SetBlock(addBlock(probe.Document, "TITLE"));
    probe.Document.ModelSpace()->Entities().Add(insert);
    insert->Attributes().Add(attribute("NO", "A-1"));
    insert->Attributes().Add(attribute("REV", "3"));
    auto app = std::make_shared<Tables::AppId>("TARNVALE");
    // The application is registered in the document before data is filed under it; its name then
    // introduces the data as group 1001.
    probe.Document.AppIds()->Add(app);
    XData::ExtendedData data;
    data.Records.push_back(std::make_shared<XData::ExtendedDataString>("insert note"));
    insert->ExtendedData().Add(app, data);

    // The sequence end is taken from the attribute collection after the attributes are in it, and
    // it is an object with its own handle and layer.
    const auto seqend = insert->Attributes().Seqend();
    ASSERT_TRUE(seqend);
    auto layer = std::make_shared<Tables::Layer>("FRAME");
    probe.Document.Layers()->Add(layer);
    // A layer other than the default proves that SEQEND writes its own layer and doesn't just
    // repeat a fixed "0".
    seqend->SetLayer(layer);

    const Groups groups = probe.WriteEntity(*insert);
    EXPECT_EQ(RecordNames(groups), (std::vector<std::string>{"INSERT", "ATTRIB", "ATTRIB", "SEQEND"}));
    // Code 66 announces that attributes follow. Counting over the whole entity shows that it
    // appears once with value 1, however many attributes there are.
    EXPECT_EQ(DxfRecordProbe::CountOf(groups, 66, "1"), 1);
    // The SEQEND is a small record of its own: handle, owner, marker and layer.
    EXPECT_EQ(DxfRecordProbe::Slice(groups, 0, "SEQEND"), (Groups{{0, "SEQEND"},
                                                                  {5, hex(seqend->Handle())},
                                                                  {330, hex(insert->Handle())},
                                                                  {100, "AcDbEntity"},
                                                                  {8, "FRAME"},
                                                                  {1001, "TARNVALE"},
                                                                  {1000, "insert note"}}));
}

// The counterpart of the test above: with an empty attribute collection neither the announcing 66
// group nor a SEQEND may appear, since a reader that sees 66 would expect further records.
TEST(DxfInsertRecords, InsertWithoutAttributesHasNoSequence) {
    Probe probe;
    auto insert = std::make_shared<Insert>();
    insert->SetBlock(addBlock(probe.Document, "BARE"));
    probe.Document.ModelSpace()->Entities().Add(insert);
    const Groups groups = probe.WriteEntity(*insert);
    EXPECT_EQ(RecordNames(groups), (std::vector<std::string>{"INSERT"}));
    EXPECT_FALSE(DxfRecordProbe::HasCode(groups, 66));
}

// The elevation travels as the Z of a dummy point whose X and Y are 0, so 2.5 is expected under
// code 30. The flags under 70 combine the closed bit that the test sets with the bit the class
// adds for a 3D polyline: 1 + 8 = 9.
TEST(DxfPolylineRecords, HeadWithIntegerDummyPointAndKindBitThenVerticesAndSeqend) {
    Probe probe;
    auto polyline = std::make_shared<Polyline3D>();
    probe.Document.ModelSpace()->Entities().Add(polyline);
    polyline->Elevation = 2.5;
    polyline->SetFlags(PolylineFlags::ClosedPolylineOrClosedPolygonMeshInM);
    for (int i = 0; i < 2; ++i) {
        auto vertex = std::make_shared<Vertex3D>();
        vertex->Location = XYZ(i, 0, 0);
        polyline->Vertices().Add(vertex);
    }
    // Holds the head, both vertices and the SEQEND, so the later check for absent codes covers the
    // vertex records as well as the head.
    const Groups groups = probe.WriteEntity(*polyline);
    EXPECT_EQ(RecordNames(groups), (std::vector<std::string>{"POLYLINE", "VERTEX", "VERTEX", "SEQEND"}));
    EXPECT_EQ(DxfRecordProbe::Slice(groups, 100, "AcDb3dPolyline", 0), (Groups{{100, "AcDb3dPolyline"},
                                                                              {10, "0"},
                                                                              {20, "0"},
                                                                              {30, "2.5"},
                                                                              {70, "9"},
                                                                              {75, "0"},
                                                                              {210, "0"},
                                                                              {220, "0"},
                                                                              {230, "1"}}));
    // Widths, thickness and the vertices-follow flag are not part of the head.
    for (int code : {39, 40, 41, 66}) EXPECT_FALSE(DxfRecordProbe::HasCode(groups, code)) << code;
    // This sequence end was given no layer, so it falls back to "0"; its owner under 330 is the
    // polyline, not the model space.
    const auto seqend = polyline->Vertices().Seqend();
    ASSERT_TRUE(seqend);
    EXPECT_EQ(DxfRecordProbe::Slice(groups, 0, "SEQEND"),
              (Groups{{0, "SEQEND"}, {5, hex(seqend->Handle())}, {330, hex(polyline->Handle())}, {100, "AcDbEntity"},
                      {8, "0"}}));
}

// A polyline with no vertices is dropped completely, with no head and no SEQEND, and the user is
// told about it in one warning.
TEST(DxfPolylineRecords, PolylineWithoutVerticesIsLeftOutWithWarning) {
    Probe probe;
    auto polyline = std::make_shared<Polyline2D>();
    probe.Document.ModelSpace()->Entities().Add(polyline);
    EXPECT_TRUE(probe.WriteEntity(*polyline).empty());
    // The size is asserted first because the following lines index element 0. The message gives
    // the handle in decimal, unlike the hexadecimal handles in the records.
    ASSERT_EQ(probe.Notifications.size(), 1u);
    EXPECT_EQ(probe.Notifications[0].first, NotificationType::Warning);
    EXPECT_EQ(probe.Notifications[0].second,
              "Polyline Draftel.Entities.Polyline2D with handle " + std::to_string(polyline->Handle()) +
                  " has no vertices and is not written");
}

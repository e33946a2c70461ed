/*
 * Writes object records bit by bit and checks the objects, templates and notices that come from
 * reading them. A test builds a record with objectRecord, adds it to the stream under a handle,
 * calls read with the handles it wants and then fetches the results by handle. The class numbers
 * have to be registered beforehand, which the fixture's constructor does. Main data and handles
 * are written to two separate bit streams, so each keeps an order of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ObjectReaderFixture.h"
#include "ObjectRecordBuilder.h"
#include "draftel/Objects/AEC/AecBinRecord.h"
#include "draftel/Objects/MultiLeaderStyle.h"
#include "draftel/Objects/Scale.h"
#include "draftel/Objects/SpatialFilter.h"
#include "draftel/Objects/VisualStyle.h"
#include "draftel/dwg/templates/CadMLeaderStyleTemplate.h"

// Scales, visual styles, binary records and multileader styles on hand-made R2000 records: each is
// dispatched by its class name, keeps what it reads and fails alone when it ends early.
namespace {

using namespace Draftel;
using namespace Draftel::IO::DWG;
using objectreading::Notice;
using objectreading::ObjectReader;
using records::Bits;

class StyleObjectRecords : public ObjectReader {
protected:
    // Numbers from 500 up have no fixed meaning in a DWG file. Without these entries the number in
    // a record would not lead to a class name, and so to no reader.
    StyleObjectRecords() {
        addClass(500, "SCALE", false);
        addClass(501, "VISUALSTYLE", false);
        addClass(502, "BINRECORD", false);
        addClass(503, "MLEADERSTYLE", false);
        addClass(504, "SPATIAL_FILTER", false);
    }

    records::Bytes objectRecord(std::int16_t classNumber, std::uint64_t handle,
                                const std::function<void(Bits& main, Bits& handles)>& fields) {
        // The common part has to come before the fields in both streams, so the callback runs
        // after it.
        return records::record(classNumber, handle, [&](Bits& main, Bits& handles) {
            records::objectCommon(main, handles, 0x0C);
            fields(main, handles);
        });
    }
};

TEST_F(StyleObjectRecords, AScaleKeepsItsNameAndUnits) {
    stream.add(0x30, objectRecord(500, 0x30, [](Bits& main, Bits&) {
        main.bs(0);
        main.tv("1:100");
        main.bd(1.0);
        // The drawing units come second; with 1 and 100 a swap of the two values would show.
        main.bd(100.0);
        main.bit(false);
    }));
    read({0x30});
    const auto scale = object<Objects::Scale>(0x30);
    ASSERT_TRUE(scale);
    EXPECT_EQ(scale->Name(), "1:100");
    EXPECT_EQ(scale->PaperUnits, 1.0);
    EXPECT_EQ(scale->DrawingUnits, 100.0);
    EXPECT_FALSE(scale->IsUnitScale);
}

TEST_F(StyleObjectRecords, AVisualStyleKeepsItsNameAndType) {
    stream.add(0x30, objectRecord(501, 0x30, [](Bits& main, Bits&) {
        main.tv("Conceptual");
        main.bl(4);
        // These three values follow the type in the record; the test checks none of them.
        main.bs(1);
        main.bit(true);
        main.bl(2);
    }));
    read({0x30});
    const auto style = object<Objects::VisualStyle>(0x30);
    ASSERT_TRUE(style);
    EXPECT_EQ(style->Name(), "Conceptual");
    EXPECT_EQ(style->Type, 4);
}

TEST_F(StyleObjectRecords, ABinaryRecordTakesTheRestOfItsRecord) {
    stream.add(0x30, objectRecord(502, 0x30, [](Bits& main, Bits&) {
        main.bl(3);
        main.rc(0xAB);
        main.rc(0xCD);
    }));
    read({0x30});
    const auto record = object<Objects::AEC::AecBinRecord>(0x30);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Version, 3);
    // The fields hold no length, so the data runs to the end of the record and may be longer than
    // the two bytes written. Hence the check for a minimum here, and the message below is built
    // from the real size.
    ASSERT_GE(record->BinaryData.size(), 2u);
    EXPECT_EQ(record->BinaryData[0], 0xAB);
    EXPECT_EQ(record->BinaryData[1], 0xCD);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].type, NotificationType::None);
    // This message prints the handle 0x30 in hexadecimal, without a prefix.
    EXPECT_NE(notices[0].message.find("BinRecord Handle: 30"), std::string::npos) << notices[0].message;
    EXPECT_EQ(notices[1], (Notice{NotificationType::None, "BinRecord: Read " + std::to_string(record->BinaryData.size()) +
                                                              " bytes of binary data. Version: 3, Handle: 30"}));
}

// Fields in the order of the record. A value that is left out or has the wrong kind shifts the
// main data after it, which makes the last one, the break gap, worth checking. Handles go to their
// own stream in the order they are met: 0x14, 0, 0x11, 0. The line type is thus the first and the
// text style the third.
void multiLeaderStyleFields(Bits& main, Bits& handles) {
    main.bs(2);  // content: text
    main.bs(1);
    main.bs(0);
    main.bl(3);
    main.bd(0.0);
    main.bd(0.0);
    main.bs(1);  // straight segments
    main.bs(256);  // line colour by layer
    handles.h(5, 0x14);
    // The line weight; -2 is read as ByBlock.
    main.bl(-2);
    main.bit(true);
    main.bd(2.0);  // landing gap
    main.bit(true);
    main.bd(0.36);
    main.tv("notes");
    handles.h(5, 0);
    main.bd(4.0);  // arrowhead size
    main.tv("");
    handles.h(5, 0x11);
    for (int i = 0; i < 4; ++i) main.bs(1);
    main.bs(7);
    main.bd(4.0);  // text height
    main.bit(false);
    main.bit(false);
    main.bd(0.0);
    handles.h(5, 0);
    main.bs(0);
    main.point({1, 1, 1});
    main.bit(true);
    main.bd(0.0);
    main.bit(true);
    main.bs(0);
    main.bd(1.0);
    main.bit(false);
    main.bit(true);  // annotative
    main.bd(0.125);
}

TEST_F(StyleObjectRecords, AMultileaderStyleReadsItsLookAndTheHandlesItRefersTo) {
    stream.add(0x30, objectRecord(503, 0x30, multiLeaderStyleFields));
    read({0x30});
    const auto style = object<Objects::MultiLeaderStyle>(0x30);
    ASSERT_TRUE(style);
    EXPECT_EQ(style->Name(), "");
    EXPECT_EQ(style->ContentType, Entities::LeaderContentType::MText);
    EXPECT_EQ(style->MaxLeaderSegmentsPoints, 3);
    EXPECT_EQ(style->PathType, Entities::MultiLeaderPathType::StraightLineSegments);
    EXPECT_EQ(style->LeaderLineWeight, LineWeightType::ByBlock);
    EXPECT_EQ(style->LandingGap, 2.0);
    EXPECT_EQ(style->Description, "notes");
    EXPECT_EQ(style->ArrowheadSize, 4.0);
    EXPECT_EQ(style->TextColor.Index(), 7);
    EXPECT_EQ(style->TextHeight, 4.0);
    EXPECT_TRUE(style->EnableBlockContentScale);
    EXPECT_TRUE(style->IsAnnotative);
    EXPECT_EQ(style->BreakGapSize, 0.125);
    // The handles are not part of the style: they stay as numbers in the template that the builder
    // keeps under the style's own handle. The test adds no objects 0x14 or 0x11, so the numbers
    // are what can be checked.
    std::shared_ptr<IO::Templates::CadTemplate> found;
    ASSERT_TRUE(builder->TryGetObjectTemplate(0x30, found));
    const auto cadTemplate = std::dynamic_pointer_cast<IO::Templates::CadMLeaderStyleTemplate>(found);
    ASSERT_TRUE(cadTemplate);
    EXPECT_EQ(cadTemplate->LeaderLineTypeHandle, 0x14u);
    EXPECT_EQ(cadTemplate->MTextStyleHandle, 0x11u);
}

TEST_F(StyleObjectRecords, ARecordThatEndsEarlyFailsAlone) {
    // Ends after its first field. It is read before the good scale, so the scale also shows that
    // reading goes on after a failure.
    stream.add(0x30, objectRecord(503, 0x30, [](Bits& main, Bits&) { main.bs(2); }));
    stream.add(0x31, objectRecord(500, 0x31, [](Bits& main, Bits&) {
        main.bs(0);
        main.tv("1:1");
        main.bd(1.0);
        main.bd(1.0);
        main.bit(true);
    }));
    read({0x30, 0x31});
    EXPECT_FALSE(object<Objects::MultiLeaderStyle>(0x30));
    EXPECT_TRUE(object<Objects::Scale>(0x31));
    // One error for the short record and nothing for the scale.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].type, NotificationType::Error);
}

// The count is written as given, but at most two points follow, so a large count makes a record
// that claims more than it holds.
void spatialFilterFields(Bits& main, std::int16_t points) {
    main.bs(points);
    for (int i = 0; i < std::min<int>(points, 2); ++i) {
        // Gives the points (0, 0) and (1, 2).
        main.rd(i);
        main.rd(2.0 * i);
    }
    main.point({0, 0, 1});
    main.point({5, 5, 0});
    main.bs(1);  // display the boundary
    main.bs(0);  // no front clip: no front distance follows
    // The back clip is on, unlike the front one, so its distance 7.5 follows.
    main.bs(1);
    main.bd(7.5);
    // 1 to 12 belong to the inverse insert transform and 13 to 24 to the insert transform, so
    // swapped matrices or a misplaced element would show.
    for (int value = 1; value <= 24; ++value) main.bd(value);
}

TEST_F(StyleObjectRecords, ASpatialFilterReadsItsClipsAndTwoFourByThreeMatrices) {
    stream.add(0x30, objectRecord(504, 0x30, [](Bits& main, Bits&) { spatialFilterFields(main, 2); }));
    // A boundary that claims more points than the record holds fails alone.
    stream.add(0x31, objectRecord(504, 0x31, [](Bits& main, Bits&) { spatialFilterFields(main, 30000); }));
    read({0x30, 0x31});
    const auto filter = object<Objects::SpatialFilter>(0x30);
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->BoundaryPoints, (std::vector<Vexmath::XY>{{0, 0}, {1, 2}}));
    EXPECT_EQ(filter->Origin, (Vexmath::XYZ{5, 5, 0}));
    EXPECT_TRUE(filter->DisplayBoundary);
    EXPECT_FALSE(filter->ClipFrontPlane);
    EXPECT_EQ(filter->FrontDistance, 0.0);
    EXPECT_TRUE(filter->ClipBackPlane);
    EXPECT_EQ(filter->BackDistance, 7.5);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(filter->InverseInsertTransform[i], i + 1) << i;
        EXPECT_EQ(filter->InsertTransform[i], i + 13) << i;
    }
    // The record stores 12 of the 16 elements; the last four are filled in as 0, 0, 0, 1.
    for (int i = 12; i < 16; ++i) EXPECT_EQ(filter->InsertTransform[i], i == 15 ? 1.0 : 0.0) << i;
    EXPECT_FALSE(object<Objects::SpatialFilter>(0x31));
    // Unlike the binary record's messages, this one gives the handle in decimal: 0x31 is 49.
    EXPECT_EQ(notices, (std::vector<Notice>{{NotificationType::Error, "Could not read SPATIAL_FILTER number 504 with handle: 49"}}));
}

}  // namespace

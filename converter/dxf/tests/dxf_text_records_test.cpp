/*
 * Checks, group by group, what the DXF writer puts out for single-line text, attributes and
 * multi-line text. Each test fills an entity, hands it to a probe, in some tests one set to a
 * given drawing version, and compares the returned code and value pairs with literal lists, so
 * order and absence count as much as values. Where just part of a record matters, a slice is cut
 * from a named group onward. Several tests write one entity for two versions to pin the release at
 * which a group first appears.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "DxfRecordProbe.h"
#include "draftel/Entities/AttributeBase.h"
#include "draftel/Entities/MText.h"
#include "draftel/Entities/TextEntity.h"

using namespace Draftel;
using namespace Draftel::Entities;
using DxfRecordProbe::Groups;
using DxfRecordProbe::Probe;
using Vexmath::XYZ;

// The whole record is compared, so the test also proves that codes 41, 50, 51, 71, 72 and 73 are
// absent while width factor, angles, mirror and alignment hold their defaults. The alignment point
// (11, 21, 31) and the normal are written even so. The caret in the value gains a space, because a
// bare caret opens a control sequence in DXF text.
TEST(DxfTextRecords, PlainTextWithDefaultsLeavesOutItsDefaultGroups) {
    Probe probe;
    TextEntity text;
    text.Value = "A^B";
    text.InsertPoint = XYZ(1, 2, 0);
    text.Height = 2.5;
    EXPECT_EQ(probe.WriteRecord(text), (Groups{{100, "AcDbText"},
                                               {1, "A^ B"},
                                               {10, "1"},
                                               {20, "2"},
                                               {30, "0"},
                                               {40, "2.5"},
                                               {7, "Standard"},
                                               {11, "0"},
                                               {21, "0"},
                                               {31, "0"},
                                               {210, "0"},
                                               {220, "0"},
                                               {230, "1"},
                                               {100, "AcDbText"}}));
}

TEST(DxfTextRecords, PlainTextWithEveryOptionSet) {
    Probe probe;
    TextEntity text;
    text.Value = "X";
    text.WidthFactor = 0.8;
    // Angles are set in radians and written in degrees with negative ones wrapped: pi becomes 180,
    // and -pi/12 is -15 degrees, which comes out as 345.
    text.Rotation = std::numbers::pi;
    text.ObliqueAngle = -std::numbers::pi / 12;
    text.Mirror = TextMirrorFlag::Backward;
    text.HorizontalAlignment = TextHorizontalAlignment::Center;
    text.SetVerticalAlignment(TextVerticalAlignmentType::Top);
    const Groups record = probe.WriteRecord(text);
    // The last argument is the code that ends the slice and is not part of it, so the style name
    // (7) must follow the oblique angle directly.
    EXPECT_EQ(DxfRecordProbe::Slice(record, 41, "0.8", 7), (Groups{{41, "0.8"}, {50, "180"}, {51, "345"}}));
    // Mirror and horizontal alignment stand before the second AcDbText marker, vertical alignment
    // after it; a 73 ahead of the marker would fail here.
    EXPECT_EQ(DxfRecordProbe::Slice(record, 71, "2"), (Groups{{71, "2"}, {72, "1"}, {100, "AcDbText"}, {73, "3"}}));

    // Without optional values the width factor, alignment point and vertical alignment go.
    Probe bare;
    // The same entity is written again, so a group that disappears can do so only because of this
    // switch. Rotation is still expected, which shows that code 50 does not depend on it.
    bare.WriteOptional = false;
    const Groups without = bare.WriteRecord(text);
    for (int code : {41, 11, 73}) EXPECT_FALSE(DxfRecordProbe::HasCode(without, code)) << code;
    EXPECT_TRUE(DxfRecordProbe::HasCode(without, 50));
}

// In an attribute the vertical alignment moves from 73 to 74, because 73 after the attribute
// marker carries a different value, 0 here. Middle therefore shows up as 74 with value 2. The
// count of one AcDbText marker guards against the attribute also getting the closing marker that
// plain text has.
TEST(DxfTextRecords, AttributesEndWithTheirOwnMarkersInsteadOfTheSecondTextMarker) {
    Probe probe;
    AttributeEntity attribute;
    attribute.Tag = "NO";
    attribute.Value = "17";
    attribute.SetVerticalAlignment(TextVerticalAlignmentType::Middle);
    const Groups attrib = probe.WriteRecord(attribute);
    EXPECT_EQ(DxfRecordProbe::CountOf(attrib, 100, "AcDbText"), 1);
    EXPECT_EQ(DxfRecordProbe::Slice(attrib, 100, "AcDbAttribute"),
              (Groups{{100, "AcDbAttribute"}, {2, "NO"}, {70, "0"}, {73, "0"}, {74, "2"}}));

    AttributeDefinition definition;
    definition.Tag = "NO";
    definition.Prompt = "Number?";
    const Groups attdef = probe.WriteRecord(definition);
    EXPECT_EQ(DxfRecordProbe::CountOf(attdef, 100, "AcDbText"), 1);
    // The prompt comes before the tag, and no 74 follows because this definition keeps its default
    // vertical alignment.
    EXPECT_EQ(DxfRecordProbe::Slice(attdef, 100, "AcDbAttributeDefinition"),
              (Groups{{100, "AcDbAttributeDefinition"}, {3, "Number?"}, {2, "NO"}, {70, "0"}, {73, "0"}}));
}

// Rectangle height and background fill are set on purpose although the expected list holds neither
// 46 nor 90: in this version both must be dropped silently. The paragraph mark \P inside the value
// passes through unchanged.
TEST(DxfMTextRecords, GroupsOfAnR2000Drawing) {
    Probe probe(ACadVersion::AC1015);
    MText mtext;
    mtext.Value = "line one\\Pline two";
    mtext.InsertPoint = XYZ(3, 4, 0);
    mtext.Height = 3.5;
    mtext.RectangleWidth = 40;
    mtext.RectangleHeight = 12;
    mtext.BackgroundFillFlags = BackgroundFillFlags::UseBackgroundFillColor;
    EXPECT_EQ(probe.WriteRecord(mtext), (Groups{{100, "AcDbMText"},
                                                {10, "3"},
                                                {20, "4"},
                                                {30, "0"},
                                                {40, "3.5"},
                                                {41, "40"},
                                                {44, "1"},
                                                {71, "1"},
                                                {72, "1"},
                                                {1, "line one\\Pline two"},
                                                {7, "Standard"},
                                                {73, "0"},
                                                {11, "1"},
                                                {21, "0"},
                                                {31, "0"},
                                                {210, "0"},
                                                {220, "0"},
                                                {230, "1"}}));
}

TEST(DxfMTextRecords, LongTextIsCutIntoPiecesOf250) {
    struct Case {
        std::size_t length;
        // Expected text groups as pairs of group code and piece length.
        std::vector<std::pair<int, std::size_t>> pieces;
    };
    // Full pieces that have a successor use code 3 and the last piece uses code 1. So 600
    // characters give 250, 250 and 100, while exactly 250 stay a single code 1 group with no empty
    // piece behind it. Empty text still yields one empty group 1.
    const Case cases[] = {
        {600, {{3, 250}, {3, 250}, {1, 100}}},
        {250, {{1, 250}}},
        {251, {{3, 250}, {1, 1}}},
        {0, {{1, 0}}},
    };
    for (const Case& c : cases) {
        Probe probe;
        MText mtext;
        mtext.Value = std::string(c.length, 'x');
        std::vector<std::pair<int, std::size_t>> pieces;
        for (const auto& group : probe.WriteRecord(mtext)) {
            if (group.first == 1 || group.first == 3) pieces.emplace_back(group.first, group.second.size());
        }
        EXPECT_EQ(pieces, c.pieces) << c.length;
    }
}

// One entity with all background values set is written for two versions, so the version alone
// decides which groups appear.
TEST(DxfMTextRecords, RectangleHeightFromR2007AndBackgroundFromR2004) {
    MText mtext;
    mtext.RectangleHeight = 12;
    mtext.BackgroundFillFlags = BackgroundFillFlags::UseBackgroundFillColor;
    mtext.BackgroundColor = Color(std::int16_t{1});
    mtext.BackgroundScale = 1.25;
    mtext.BackgroundTransparency = Transparency::Opaque;

    Probe r2004(ACadVersion::AC1018);
    const Groups in2004 = r2004.WriteRecord(mtext);
    EXPECT_FALSE(DxfRecordProbe::HasCode(in2004, 46));
    // 33554687 is hexadecimal 020000FF: the low byte 255 stands for opaque, and the high byte 02
    // marks the number as an explicit transparency value.
    EXPECT_EQ(DxfRecordProbe::Slice(in2004, 90, "1"), (Groups{{90, "1"}, {63, "1"}, {45, "1.25"}, {441, "33554687"}}));

    Probe r2007(ACadVersion::AC1021);
    EXPECT_EQ(DxfRecordProbe::Slice(r2007.WriteRecord(mtext), 46, "12", 71), (Groups{{46, "12"}}));

    // A true colour adds its RGB value; window colour alone writes only the flags.
    mtext.BackgroundColor = Color(std::uint8_t{255}, std::uint8_t{128}, std::uint8_t{0});
    // 421 packs the colour as red * 65536 + green * 256 + blue, here 16711680 + 32768 + 0 =
    // 16744448. Code 63 still carries the nearest indexed colour beside it.
    EXPECT_EQ(DxfRecordProbe::Slice(r2004.WriteRecord(mtext), 90, "1", 45),
              (Groups{{90, "1"}, {63, std::to_string(Color::ApproxIndex(255, 128, 0))}, {421, "16744448"}}));
    mtext.BackgroundFillFlags = BackgroundFillFlags::UseDrawingWindowColor;
    EXPECT_EQ(DxfRecordProbe::Slice(r2004.WriteRecord(mtext), 90, "2"), (Groups{{90, "2"}}));
}

// Two columns of 14 with a gutter of 2 add up to the rectangle width of 30.
TEST(DxfMTextRecords, StaticColumnsOnlyFromR2018) {
    MText mtext;
    mtext.InsertPoint = XYZ(1, 2, 0);
    mtext.RectangleWidth = 30;
    mtext.RectangleHeight = 60;
    mtext.ColumnData->ColumnType = ColumnType::StaticColumns;
    mtext.ColumnData->ColumnCount = 2;
    mtext.ColumnData->Width = 14;
    mtext.ColumnData->Gutter = 2;
    mtext.ColumnData->FlowReversed = true;
    mtext.ColumnData->Heights = {25, 20};

    Probe r2013(ACadVersion::AC1027);
    EXPECT_FALSE(DxfRecordProbe::HasCode(r2013.WriteRecord(mtext), 101));

    Probe r2018(ACadVersion::AC1032);
    // Inside the embedded object codes 10 and 11 trade roles compared with the record around it:
    // 10 holds the text direction (1, 0, 0) and 11 the insertion point (1, 2, 0). The column
    // heights repeat code 46 once per column and keep their list order.
    EXPECT_EQ(DxfRecordProbe::Slice(r2018.WriteRecord(mtext), 101, "Embedded Object"),
              (Groups{{101, "Embedded Object"},
                      {70, "1"},
                      {10, "1"},
                      {20, "0"},
                      {30, "0"},
                      {11, "1"},
                      {21, "2"},
                      {31, "0"},
                      {40, "30"},
                      {41, "60"},
                      {42, "0.9"},
                      {43, "0.2"},
                      {71, "1"},
                      {72, "2"},
                      {44, "14"},
                      {45, "2"},
                      {73, "0"},
                      {74, "1"},
                      {46, "25"},
                      {46, "20"}}));
}

TEST(DxfTextRecords, MultiLineAttributeCarriesItsTextAsEmbeddedObjectFromR2018) {
    AttributeEntity attribute;
    attribute.Tag = "NOTE";
    attribute.AttributeType = AttributeType::MultiLine;
    attribute.AlignmentPoint = XYZ(2, 3, 0);
    attribute.MText = std::make_shared<MText>();
    attribute.MText->Value = "first\\Psecond";
    attribute.MText->Height = 2;

    Probe r2013(ACadVersion::AC1027);
    const Groups older = r2013.WriteRecord(attribute);
    EXPECT_FALSE(DxfRecordProbe::HasCode(older, 101));
    // Horizontal alignment is at its default and so left out, which means that a 72 in this record
    // could only come from the multi-line part.
    EXPECT_FALSE(DxfRecordProbe::HasCode(older, 72));

    Probe r2018(ACadVersion::AC1032);
    const Groups tail = DxfRecordProbe::Slice(r2018.WriteRecord(attribute), 71, "2");
    // Must stop the test on a short record, because the next check forms an iterator seven groups
    // in. The embedded text opens with its own insertion point, whose X is 0, unlike the column
    // object, which opens with the direction.
    ASSERT_GE(tail.size(), 7u);
    EXPECT_EQ(Groups(tail.begin(), tail.begin() + 7),
              (Groups{{71, "2"}, {72, "0"}, {11, "2"}, {21, "3"}, {31, "0"}, {101, "Embedded Object"}, {10, "0"}}));
    // The embedded text has no subclass marker of its own.
    EXPECT_EQ(DxfRecordProbe::CountOf(tail, 100, "AcDbMText"), 0);
    EXPECT_EQ(DxfRecordProbe::CountOf(tail, 1, "first\\Psecond"), 1);
}

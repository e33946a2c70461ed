/*
 * Checks the groups written for book colours, placeholders and geographic data, and how they
 * change with the drawing version. Each test sets up a Probe, mostly for a given version, lets it
 * write one object, and compares the returned list of code and value pairs, whole or in slices.
 * The colour tests cover both ends of a book colour: its own record and the entity that refers to
 * it. The geodata tests contrast the first layout, written for AC1018 and AC1021, with the later
 * one used from AC1024.
 */
#include <gtest/gtest.h>

#include <string>

#include "DxfRecordProbe.h"
#include "draftel/Entities/Line.h"
#include "draftel/Objects/AcdbPlaceHolder.h"
#include "draftel/Objects/BookColor.h"
#include "draftel/Objects/GeoData.h"
#include "draftel/Tables/BlockRecord.h"

using namespace Draftel;
using namespace Draftel::Objects;
using DxfRecordProbe::Groups;
using DxfRecordProbe::Probe;
using DxfRecordProbe::record;

namespace colorgeodatarecords {

// The colour groups of an entity's common data.
Groups entityColorGroups(Probe& probe, Entities::Entity& entity) {
    Groups colors;
    for (const auto& group : probe.WriteEntity(entity)) {
        if (group.first == 62 || group.first == 420 || group.first == 430) colors.push_back(group);
    }
    return colors;
}

std::shared_ptr<BookColor> bookColor(const std::string& book, const std::string& name, Color color) {
    auto result = std::make_shared<BookColor>();
    result->BookName = book;
    result->ColorName = name;
    result->Color = color;
    return result;
}

TEST(DxfColorRecords, ABookColorWritesItsIndexRgbAndFiledName) {
    struct Case {
        const char* name;
        std::shared_ptr<BookColor> color;
        Groups expected;
    };
    // Both colour forms are written for either kind of input. Index 5 also yields 420 with 255,
    // which is pure blue, and the true colour (255, 0, 0) yields 255 * 65536 = 16711680 plus index
    // 1. With an empty colour name 430 is empty too, rather than "B$".
    const Case cases[] = {
        // 430 is book "$" colour, once: the name the colour is filed and named by.
        {"index colour", bookColor("RAL CLASSIC", "RAL 5010", Color(std::int16_t{5})),
         {{100, "AcDbColor"}, {62, "5"}, {420, "255"}, {430, "RAL CLASSIC$RAL 5010"}}},
        {"true colour gets its nearest index", bookColor("B", "C", Color(255, 0, 0)),
         {{100, "AcDbColor"}, {62, "1"}, {420, "16711680"}, {430, "B$C"}}},
        {"no colour name", bookColor("B", "", Color(std::int16_t{5})),
         {{100, "AcDbColor"}, {62, "5"}, {420, "255"}, {430, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe probe(ACadVersion::AC1018);
        EXPECT_EQ(record(probe, *c.color), c.expected);
    }
}

TEST(DxfColorRecords, AnEntityWithABookColorWritesTheBookColourInsteadOfItsOwn) {
    Probe probe(ACadVersion::AC1018);
    auto line = std::make_shared<Entities::Line>();
    probe.Document.ModelSpace()->Entities().Add(line);
    line->Color = Color(std::int16_t{3});
    // Without a book colour an indexed colour gives 62 alone. This line's index 3 stays set below,
    // so its absence from the second result shows that the book colour replaces it.
    EXPECT_EQ(entityColorGroups(probe, *line), (Groups{{62, "3"}}));

    auto color = bookColor("Shop", "Warm 10", Color(0x12, 0x34, 0x56));
    // The colour is added to the document before the line refers to it, so both belong to the same
    // document when the line is written.
    probe.Document.AddCadObject(color);
    line->SetBookColor(color);
    // The index is computed with the same ApproxIndex call instead of being spelled out, so the
    // test checks that 62 holds the nearest index without fixing which one that is.
    const auto approx = std::to_string(Color::ApproxIndex(0x12, 0x34, 0x56));
    EXPECT_EQ(entityColorGroups(probe, *line),
              (Groups{{62, approx}, {420, std::to_string(0x123456)}, {430, "Shop$Warm 10"}}));
}

TEST(DxfColorRecords, APlaceholderHasOnlyTheCommonGroups) {
    Probe probe;
    AcdbPlaceHolder placeHolder;
    // Calls writeObject directly so that the list includes the opening 0 group. A placeholder adds
    // no data of its own, hence no 100 subclass marker.
    const Groups all = probe.Write([&](IO::DXF::DxfObjectsSectionWriter& section) { section.writeObject(placeHolder); });
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front(), (std::pair<int, std::string>{0, "ACDBPLACEHOLDER"}));
    EXPECT_FALSE(DxfRecordProbe::HasCode(all, 100));
}

GeoData sampleGeoData() {
    GeoData geo;
    geo.DesignPoint = {1, 2, 3};
    geo.ReferencePoint = {10, 20, 30};
    geo.HorizontalUnits = Tables::UnitsType::Feet;
    geo.GeoRssTag = "rss";
    geo.Points.push_back({{1, 2}, {3, 4}});
    geo.Faces.push_back({0, 1, 2});
    return geo;
}

TEST(DxfGeoDataRecord, TheLayoutAndFormatVersionFollowTheDrawingVersion) {
    struct Case {
        ACadVersion version;
        const char* format;
        bool civilBlock;
    };
    for (const Case& c : {Case{ACadVersion::AC1018, "1", true}, Case{ACadVersion::AC1021, "1", true},
                          Case{ACadVersion::AC1024, "2", false}, Case{ACadVersion::AC1027, "3", false},
                          Case{ACadVersion::AC1032, "3", false}}) {
        SCOPED_TRACE(Draftel::ToString(c.version));
        Probe probe(c.version);
        GeoData geo = sampleGeoData();
        const Groups groups = record(probe, geo);
        ASSERT_GE(groups.size(), 3u);
        EXPECT_EQ(groups[1], (std::pair<int, std::string>{90, c.format}));
        // The end marker is counted, not just looked for: the first layout must hold it exactly
        // once, and the later layout must not.
        EXPECT_EQ(DxfRecordProbe::CountOf(groups, 4, "CIVIL3D_DATA_END") == 1, c.civilBlock);
        // The mesh: points under 13/14 in the later layout, 12/13 in the first; faces under 97 to 99.
        const Groups mesh = DxfRecordProbe::Slice(groups, 93, "1", 3);
        const Groups expectedMesh = c.civilBlock
                                        ? Groups{{93, "1"}, {12, "1"}, {22, "2"}, {13, "3"}, {23, "4"},
                                                 {96, "1"}, {97, "0"}, {98, "1"}, {99, "2"}}
                                        : Groups{{93, "1"}, {13, "1"}, {23, "2"}, {14, "3"}, {24, "4"},
                                                 {96, "1"}, {97, "0"}, {98, "1"}, {99, "2"}};
        EXPECT_EQ(mesh, expectedMesh);
    }
}

TEST(DxfGeoDataRecord, TheFirstLayoutWritesNorthAsAnAngleAndTheReferencePointBySwappedAxes) {
    struct Case {
        Vexmath::XY north;
        const char* degrees;
        const char* radians;
    };
    // Angles run clockwise from north: (0, 1) is 0 and (1, 0) is 90 degrees. For (-1, 0) the two
    // forms differ, as degrees are brought into the positive range, 270, while radians keep the
    // sign, -pi/2.
    for (const Case& c : {Case{{0, 1}, "0", "0"}, Case{{1, 0}, "90", "1.5707963267948966"},
                          Case{{-1, 0}, "270", "-1.5707963267948966"}}) {
        SCOPED_TRACE(c.degrees);
        Probe probe(ACadVersion::AC1018);
        GeoData geo = sampleGeoData();
        geo.NorthDirection = c.north;
        const Groups groups = record(probe, geo);
        // The reference point (10, 20, 30) goes out with Y first: 40 holds 20, 41 holds 10, and 42
        // holds the height 30. The 91 behind it is the unit, 2 for feet.
        EXPECT_EQ(DxfRecordProbe::Slice(groups, 40, "20", 10),
                  (Groups{{40, "20"}, {41, "10"}, {42, "30"}, {91, "2"}}));
        EXPECT_EQ(DxfRecordProbe::CountOf(groups, 52, c.degrees), 1);
        EXPECT_EQ(DxfRecordProbe::CountOf(groups, 54, c.degrees), 1);
        EXPECT_EQ(DxfRecordProbe::CountOf(groups, 140, c.radians), 1);
    }
}

TEST(DxfGeoDataRecord, ALongCoordinateSystemIsSplitOnlyInTheLaterLayout) {
    const std::string definition(700, 'x');
    for (const ACadVersion version : {ACadVersion::AC1018, ACadVersion::AC1024}) {
        SCOPED_TRACE(Draftel::ToString(version));
        Probe probe(version);
        GeoData geo;
        geo.CoordinateSystemDefinition = definition;
        const Groups groups = record(probe, geo);
        Groups pieces;
        for (const auto& group : groups) {
            // An empty 303 is skipped, so that only groups carrying part of the definition are
            // collected.
            if (group.first == 301 || (group.first == 303 && !group.second.empty())) pieces.push_back(group);
        }
        if (version == ACadVersion::AC1018) {
            EXPECT_EQ(pieces, (Groups{{301, definition}}));
        } else {
            // 700 characters split into 250, 250 and 200. The full pieces come first under 303 and
            // the remainder closes the text under 301, so the order of the list matters.
            EXPECT_EQ(pieces, (Groups{{303, std::string(250, 'x')}, {303, std::string(250, 'x')},
                                      {301, std::string(200, 'x')}}));
        }
    }
}

TEST(DxfGeoDataRecord, TheHostBlockIsWrittenOnlyWhenSet) {
    Probe probe(ACadVersion::AC1024);
    GeoData geo;
    EXPECT_EQ(DxfRecordProbe::CountOf(record(probe, geo), 330, DxfRecordProbe::hex(probe.Document.ModelSpace()->Handle())), 0);
    geo.SetHostBlock(probe.Document.ModelSpace());
    const Groups groups = record(probe, geo);
    ASSERT_GE(groups.size(), 3u);
    // The host block has a fixed place, directly behind the 90 group with the format version
    // checked in the layout test.
    EXPECT_EQ(groups[2], (std::pair<int, std::string>{330, DxfRecordProbe::hex(probe.Document.ModelSpace()->Handle())}));
}

}  // namespace colorgeodatarecords

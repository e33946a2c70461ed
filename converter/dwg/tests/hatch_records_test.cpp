/*
 * Builds HATCH records field by field and checks what the object reader makes of them. Helpers
 * write values into a main bit stream and references into a handle stream, records::record wraps
 * both under a type and a handle, and the fixture's stream keeps the result until read() is given
 * the handles to load. Results come back as objects, as templates held by the builder, and as
 * notices and causes on failure. The fields carry no tags, so the order of the writes is the
 * format: one write too many or too few shifts what follows.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ObjectReaderFixture.h"
#include "ObjectRecordBuilder.h"
#include "draftel/Entities/Hatch.h"
#include "draftel/Entities/Line.h"
#include "draftel/dwg/templates/CadHatchTemplate.h"

// Hatch records on hand-made object streams of R2000 and R2004: the gradient block of R2004, boundary
// paths of every edge kind, the fields a solid fill leaves out, and counts the record cannot hold.
namespace hatchrecords {

using namespace Draftel;
using namespace Draftel::IO;
using namespace Draftel::IO::DWG;
using objectreading::Notice;
using objectreading::ObjectReader;
using records::Bits;
using Entities::BoundaryPathFlags;
using Entities::Hatch;
using Path = Entities::Hatch::BoundaryPath;
using Vexmath::XY;
using Vexmath::XYZ;

constexpr std::int16_t HatchType = static_cast<std::int16_t>(ObjectType::HATCH);

// The common entity data of a model-space entity on layer 0x10, in the form of the version.
void hatchEntityCommon(Bits& main, Bits& handles, bool r2004) {
    // R2000 takes the shared helper. The R2004 layout is written out below, so a change to the
    // common data has to be made for both branches.
    if (!r2004) {
        records::entityCommon(main, handles, 0x10);
        return;
    }
    main.bit(false);  // no graphics
    main.bits(2, 2);  // model space
    main.bl(0);       // reactors
    main.bit(true);   // no extension dictionary
    main.bs(0);       // colour by block
    main.bd(1.0);
    main.bits(0, 2);
    main.bits(0, 2);
    main.bs(0);
    main.rc(29);
    // The layer is the first handle to be read: model space mode, zero reactors and the missing
    // dictionary announce none before it.
    handles.h(5, 0x10);
}

// Two raw doubles, as path geometry and seed points are stored. Pattern lines keep their base
// point and offset as bd values instead, so this helper does not fit there.
void rawPoint(Bits& bits, XY point) {
    bits.rd(point.X);
    bits.rd(point.Y);
}

// Elevation, normal, pattern name and the two switches.
void hatchHead(Bits& main, const std::string& pattern, bool solid, bool associative) {
    // The normal (0, 0, 1) and this elevation are the same for each hatch here;
    // PatternHatchWithEveryEdgeKind expects the 2.5 back.
    main.bd(2.5);
    main.point({0, 0, 1});
    main.tv(pattern);
    main.bit(solid);
    main.bit(associative);
}

// An R2004 gradient without colours.
void plainGradient(Bits& main) {
    // The order is the one ReadsTheGradientAndItsColours fills with values: enabled, reserved,
    // angle, shift, single-colour switch, tint, number of colours, name. With a count of 0 the
    // name follows the count directly.
    for (int i = 0; i < 2; ++i) main.bl(0);
    main.bd(0);
    main.bd(0);
    main.bl(0);
    main.bd(0);
    main.bl(0);
    main.tv("");
}

// A line of zero length at the origin. It serves as a source object for a boundary path and as the
// record that must still be read after a broken hatch.
records::Bytes line(std::uint64_t handle) {
    return records::record(static_cast<std::int16_t>(ObjectType::LINE), handle, [](Bits& main, Bits& handles) {
        records::entityCommon(main, handles, 0x10);
        // Says that both z values are zero, so just x and y follow, each as a start value and an
        // end value relative to it.
        main.bit(true);
        main.rd(0.0);
        main.sameAsDefault();
        main.rd(0.0);
        main.sameAsDefault();
        main.bit(true);  // thickness 0
        main.bit(true);  // normal along z
    });
}

class HatchRecords : public ObjectReader, public ::testing::WithParamInterface<ACadVersion> {
protected:
    HatchRecords() : ObjectReader(GetParam()) {}
    bool r2004() const { return version >= ACadVersion::AC1018; }

    // Gives null both when the handle has no template and when its template is of another kind, so
    // callers assert the result before using it.
    std::shared_ptr<Templates::CadHatchTemplate> hatchTemplate(std::uint64_t handle) const {
        std::shared_ptr<Templates::CadTemplate> found;
        if (!builder->TryGetObjectTemplate(handle, found)) return nullptr;
        return std::dynamic_pointer_cast<Templates::CadHatchTemplate>(found);
    }
};

// A pattern hatch of four paths: a polyline with bulges, one of every other edge kind plus an
// undefined edge kind, a polyline without bulges, and an empty derived one.
records::Bytes patternHatch(bool r2004) {
    return records::record(HatchType, 0x2A, [r2004](Bits& main, Bits& handles) {
        hatchEntityCommon(main, handles, r2004);
        // The gradient block stands between the common data and the elevation, and R2000 has none;
        // writing it there would make the reader take gradient fields for the head.
        if (r2004) plainGradient(main);
        hatchHead(main, "ANSI31", false, true);
        // Has to equal the number of paths written below, or the reader would take path data for
        // the style, or the style for a path.
        main.bl(4);

        // Flag 2 selects the polyline form: two switches and a vertex count take the place of the
        // edge count and the edge kinds.
        main.bl(2 | 1);  // polyline, external
        main.bit(true);  // bulges
        main.bit(true);  // closed
        main.bl(3);
        rawPoint(main, XY(0, 0));
        // Because the bulge switch is set, a bulge follows each vertex. It ends up in the vertex's
        // Z: (4, 0) with 0.5 is expected as XYZ(4, 0, 0.5).
        main.bd(0.0);
        rawPoint(main, XY(4, 0));
        main.bd(0.5);
        rawPoint(main, XY(4, 3));
        main.bd(0.0);
        main.bl(3);  // source objects, one of them twice and one that is not in the drawing
        // The count is in the main data, the handles are in the handle stream. Written as 0x30,
        // 0x30, 0x99, they are expected as 0x30, 0x99 because the path keeps them in a set.
        handles.h(5, 0x30);
        handles.h(5, 0x30);
        handles.h(5, 0x99);

        main.bl(0);
        // Counts the undefined kind too: six edges are announced and five are expected in the
        // path.
        main.bl(6);
        main.rc(1);
        rawPoint(main, XY(0, 0));
        rawPoint(main, XY(1, 0));
        main.rc(2);
        // An arc is centre, radius, start angle, end angle and the counter-clockwise switch.
        rawPoint(main, XY(1, 1));
        main.bd(1.0);
        main.bd(0.0);
        main.bd(1.5);
        main.bit(true);
        main.rc(3);
        // The ellipse has the centre, the end point of the major axis, the ratio of the radii,
        // both angles and the direction switch.
        rawPoint(main, XY(2, 2));
        rawPoint(main, XY(3, 0));
        main.bd(0.5);
        main.bd(0.25);
        main.bd(3.0);
        main.bit(false);
        main.rc(9);  // not an edge kind: nothing more is stored
        // The spline directly after kind 9 shows that the reader took one byte for the undefined
        // edge; had it taken more, degree and knots would come out wrong.
        main.rc(4);
        main.bl(3);       // degree
        main.bit(true);   // rational
        main.bit(false);  // periodic
        // Both counts, knots first and control points second, come before either list.
        main.bl(2);
        main.bl(2);
        main.bd(0.0);
        main.bd(1.0);
        rawPoint(main, XY(5, 5));
        // A rational spline stores a weight after each control point, kept in Z: (5, 5) with
        // weight 0.75 becomes XYZ(5, 5, 0.75).
        main.bd(0.75);
        rawPoint(main, XY(6, 5));
        main.bd(1.0);
        main.rc(4);  // a non-rational spline
        main.bl(1);
        main.bit(false);
        main.bit(false);
        main.bl(0);
        main.bl(1);
        // No weight follows, since the rational switch is off; the Z of this point is expected to
        // be 0.
        rawPoint(main, XY(7, 7));
        main.bl(0);

        main.bl(2);  // polyline without bulges
        main.bit(false);
        main.bit(false);
        main.bl(2);
        rawPoint(main, XY(8, 8));
        rawPoint(main, XY(9, 8));
        main.bl(0);

        // Flag 4 marks the path as derived, which is what makes the pixel size appear further
        // down.
        main.bl(4);  // derived, no edges
        main.bl(0);
        main.bl(0);

        main.bs(1);  // outer
        main.bs(2);  // custom
        main.bd(0.5);
        main.bd(2.0);
        main.bit(true);
        main.bs(2);
        // A pattern line is its angle, base point x and y, offset x and y, a dash count and the
        // dashes. This one has the two dashes 0.3 and -0.15.
        main.bd(0.785);
        main.bd(0.0);
        main.bd(0.0);
        main.bd(-0.1);
        main.bd(0.1);
        main.bs(2);
        main.bd(0.3);
        main.bd(-0.15);
        main.bd(2.3);
        // The second line has base (1, 1), offset (0, 1) and a dash count of 0, so the pixel size
        // follows at once.
        main.bd(1.0);
        main.bd(1.0);
        main.bd(0.0);
        main.bd(1.0);
        main.bs(0);
        main.bd(0.125);  // pixel size: a path is derived
        main.bl(1);
        rawPoint(main, XY(1.5, 1.5));
    });
}

TEST_P(HatchRecords, PatternHatchWithEveryEdgeKind) {
    stream.add(0x2A, patternHatch(r2004()));
    stream.add(0x30, line(0x30));
    read({0x2A, 0x30});
    EXPECT_EQ(notices, std::vector<Notice>{});
    const auto hatch = object<Hatch>(0x2A);
    ASSERT_TRUE(hatch);
    EXPECT_EQ(hatch->Elevation, 2.5);
    EXPECT_EQ(hatch->Pattern->Name, "ANSI31");
    EXPECT_FALSE(hatch->IsSolid);
    EXPECT_TRUE(hatch->IsAssociative);
    EXPECT_EQ(hatch->Style, Entities::HatchStyleType::Outer);
    EXPECT_EQ(hatch->PatternType, Entities::HatchPatternType::Custom);
    EXPECT_EQ(hatch->PatternAngle(), 0.5);
    EXPECT_EQ(hatch->PatternScale(), 2.0);
    EXPECT_TRUE(hatch->IsDouble);
    EXPECT_EQ(hatch->PixelSize, 0.125);
    EXPECT_EQ(hatch->SeedPoints, (std::vector<XY>{XY(1.5, 1.5)}));

    // The pattern lines are kept as stored, not turned or scaled by the hatch's angle and scale.
    ASSERT_EQ(hatch->Pattern->Lines.size(), 2u);
    const auto& first = hatch->Pattern->Lines[0];
    EXPECT_EQ(first.Angle, 0.785);
    EXPECT_EQ(first.BasePoint, XY(0, 0));
    EXPECT_EQ(first.Offset, XY(-0.1, 0.1));
    EXPECT_EQ(first.DashLengths, (std::vector<double>{0.3, -0.15}));
    EXPECT_EQ(hatch->Pattern->Lines[1].Angle, 2.3);
    EXPECT_EQ(hatch->Pattern->Lines[1].Offset, XY(0, 1));
    EXPECT_TRUE(hatch->Pattern->Lines[1].DashLengths.empty());

    // The paths reach the hatch when its template is built.
    const auto cadTemplate = hatchTemplate(0x2A);
    ASSERT_TRUE(cadTemplate);
    ASSERT_EQ(cadTemplate->PathTemplates.size(), 4u);
    const auto& templates = cadTemplate->PathTemplates;

    const Path& withBulges = templates[0].Path;
    EXPECT_EQ(withBulges.Flags(), BoundaryPathFlags::Polyline | BoundaryPathFlags::External);
    ASSERT_EQ(withBulges.Edges().size(), 1u);
    const auto& polyline = dynamic_cast<const Path::Polyline&>(*withBulges.Edges()[0]);
    EXPECT_TRUE(polyline.IsClosed);
    EXPECT_EQ(polyline.Vertices, (std::vector<XYZ>{XYZ(0, 0, 0), XYZ(4, 0, 0.5), XYZ(4, 3, 0)}));
    // The handle 0x99 is still listed here, although no such object was read; it drops out when
    // the path template is built.
    EXPECT_EQ(templates[0].Handles.Values(), (std::vector<std::uint64_t>{0x30, 0x99}));

    const Path& edges = templates[1].Path;
    EXPECT_EQ(edges.Flags(), BoundaryPathFlags::Default);
    ASSERT_EQ(edges.Edges().size(), 5u);
    const auto& lineEdge = dynamic_cast<const Path::Line&>(*edges.Edges()[0]);
    EXPECT_EQ(lineEdge.Start, XY(0, 0));
    EXPECT_EQ(lineEdge.End, XY(1, 0));
    const auto& arc = dynamic_cast<const Path::Arc&>(*edges.Edges()[1]);
    EXPECT_EQ(arc.Center, XY(1, 1));
    EXPECT_EQ(arc.Radius, 1.0);
    EXPECT_EQ(arc.EndAngle, 1.5);
    EXPECT_TRUE(arc.CounterClockWise);
    const auto& ellipse = dynamic_cast<const Path::Ellipse&>(*edges.Edges()[2]);
    EXPECT_EQ(ellipse.MajorAxisEndPoint, XY(3, 0));
    EXPECT_EQ(ellipse.RadiusRatio, 0.5);
    EXPECT_EQ(ellipse.StartAngle, 0.25);
    EXPECT_EQ(ellipse.EndAngle, 3.0);
    EXPECT_FALSE(ellipse.CounterClockWise);
    const auto& rational = dynamic_cast<const Path::Spline&>(*edges.Edges()[3]);
    EXPECT_EQ(rational.Degree, 3);
    EXPECT_TRUE(rational.IsRational);
    EXPECT_EQ(rational.Knots, (std::vector<double>{0, 1}));
    EXPECT_EQ(rational.ControlPoints, (std::vector<XYZ>{XYZ(5, 5, 0.75), XYZ(6, 5, 1)}));
    EXPECT_TRUE(rational.FitPoints.empty());
    const auto& plain = dynamic_cast<const Path::Spline&>(*edges.Edges()[4]);
    EXPECT_EQ(plain.ControlPoints, (std::vector<XYZ>{XYZ(7, 7, 0)}));

    const auto& withoutBulges = dynamic_cast<const Path::Polyline&>(*templates[2].Path.Edges()[0]);
    EXPECT_EQ(withoutBulges.Vertices, (std::vector<XYZ>{XYZ(8, 8, 0), XYZ(9, 8, 0)}));
    EXPECT_FALSE(withoutBulges.HasBulge());
    EXPECT_EQ(templates[3].Path.Flags(), BoundaryPathFlags::Derived);

    // A source object that is not in the drawing is left out.
    Templates::CadHatchTemplate::CadBoundaryPathTemplate sources = templates[0];
    // Build runs on a copy, which leaves the template held by the builder as it was read.
    sources.Build(*builder);
    ASSERT_EQ(sources.Path.Entities.size(), 1u);
    // Compares pointers: the path refers to the very line object of the drawing, not to an equal
    // one.
    EXPECT_EQ(sources.Path.Entities[0], object<Entities::Line>(0x30));
}

// A solid fill stores no pattern fields, and without a derived path no pixel size: the seed count
// follows the pattern type.
TEST_P(HatchRecords, SolidFillWithoutDerivedPathGoesStraightToTheSeeds) {
    stream.add(0x2A, records::record(HatchType, 0x2A, [this](Bits& main, Bits& handles) {
                   hatchEntityCommon(main, handles, r2004());
                   if (r2004()) plainGradient(main);
                   hatchHead(main, "SOLID", true, false);
                   main.bl(1);
                   main.bl(1);  // external, one line
                   main.bl(1);
                   main.rc(1);
                   rawPoint(main, XY(0, 0));
                   rawPoint(main, XY(1, 1));
                   main.bl(0);
                   main.bs(0);
                   main.bs(1);
                   // Follows the pattern type directly. If a reader expected angle, scale or pixel
                   // size here, these two seed points would not come out as written.
                   main.bl(2);
                   rawPoint(main, XY(3, 4));
                   rawPoint(main, XY(5, 6));
               }));
    read({0x2A});
    EXPECT_EQ(notices, std::vector<Notice>{});
    const auto hatch = object<Hatch>(0x2A);
    ASSERT_TRUE(hatch);
    EXPECT_TRUE(hatch->IsSolid);
    EXPECT_EQ(hatch->Pattern->Name, "SOLID");
    EXPECT_EQ(hatch->PatternType, Entities::HatchPatternType::SolidFill);
    EXPECT_EQ(hatch->PatternScale(), 0.0);
    EXPECT_EQ(hatch->PixelSize, 0.0);
    EXPECT_EQ(hatch->SeedPoints, (std::vector<XY>{XY(3, 4), XY(5, 6)}));
}

// Each count is refused before anything is allocated for it; the record fails alone and the next
// one is read.
TEST_P(HatchRecords, CountsTheRecordCannotHoldFailTheRecordAlone) {
    using Tail = std::function<void(Bits&, Bits&)>;
    // The largest positive 32-bit count, so a check for negative numbers alone would not stop it.
    // Being constexpr, it can be used in the lambdas that capture nothing.
    constexpr std::int32_t huge = 0x7FFFFFFF;
    struct Case {
        // Also the wording expected in the reader's message, and its first word decides which
        // number is expected there, so it is more than a label.
        const char* what;
        bool solid;
        Tail body;  // after the pattern switches
    };
    // Opens a single path and leaves it unfinished; the case goes on with what the flags call for,
    // edges for 0 and polyline fields for 2.
    const auto onePath = [](Bits& main, std::int32_t flags) {
        main.bl(1);
        main.bl(flags);
    };
    // Each body has the valid fields up to the count under test and stops at or just after it, so
    // the announced items are not there.
    const std::vector<Case> cases{
        {"boundary paths", false, [](Bits& main, Bits&) { main.bl(huge); }},
        {"boundary edges", false, [&](Bits& main, Bits&) {
             onePath(main, 0);
             main.bl(huge);
         }},
        {"polyline vertices", false,
         [&](Bits& main, Bits&) {
             onePath(main, 2);
             main.bit(false);
             main.bit(true);
             main.bl(huge);
         }},
        {"spline knots", false,
         [&](Bits& main, Bits&) {
             onePath(main, 0);
             main.bl(1);
             main.rc(4);
             main.bl(3);
             main.bit(false);
             main.bit(false);
             main.bl(huge);
             // The control point count is stored before the knots, so it has to be present
             // although the knot count is the one refused.
             main.bl(0);
         }},
        {"spline control points", false,
         [&](Bits& main, Bits&) {
             onePath(main, 0);
             main.bl(1);
             main.rc(4);
             main.bl(3);
             main.bit(false);
             main.bit(false);
             main.bl(0);
             main.bl(huge);
         }},
        {"boundary objects", false,
         [&](Bits& main, Bits&) {
             onePath(main, 0);
             main.bl(0);
             main.bl(huge);
         }},
        {"pattern lines", false,
         [](Bits& main, Bits&) {
             main.bl(0);
             main.bs(0);
             main.bs(0);
             main.bd(0);
             main.bd(1);
             main.bit(false);
             // This count is a 16-bit value, so 32767 is the largest positive one it can hold.
             main.bs(32767);
         }},
        {"pattern dashes", false,
         [](Bits& main, Bits&) {
             main.bl(0);
             main.bs(0);
             main.bs(0);
             main.bd(0);
             main.bd(1);
             main.bit(false);
             // One pattern line with its five numbers is needed to reach the dash count, which is
             // again 16 bits wide.
             main.bs(1);
             main.bd(0);
             main.bd(0);
             main.bd(0);
             main.bd(0);
             main.bd(1);
             main.bs(32767);
         }},
        {"seed points", true,
         [](Bits& main, Bits&) {
             main.bl(0);
             main.bs(0);
             main.bs(1);
             // As a solid fill the record has no pattern fields, and without paths no pixel size,
             // so the seed count comes right after the type.
             main.bl(huge);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one fixture, so the records, notices and causes of the previous case
        // have to go first; otherwise the comparisons below would see them too.
        stream = {};
        notices.clear();
        causes.clear();
        stream.add(0x2A, records::record(HatchType, 0x2A, [&](Bits& main, Bits& handles) {
                       hatchEntityCommon(main, handles, r2004());
                       if (r2004()) plainGradient(main);
                       hatchHead(main, "P", c.solid, false);
                       c.body(main, handles);
                   }));
        stream.add(0x30, line(0x30));
        // The broken hatch is requested first, so the line is found only if reading goes on after
        // the failure.
        read({0x2A, 0x30});
        EXPECT_FALSE(object<Hatch>(0x2A));
        EXPECT_TRUE(object<Entities::Line>(0x30));
        // The message gives the handle in decimal: 0x2A is 42.
        EXPECT_EQ(notices, (std::vector<Notice>{{NotificationType::Error, "Could not read HATCH with handle: 42"}}));
        // rfind with position 0 tests for a prefix: "pattern dashes" gives 32767, while "polyline
        // vertices" gives 2147483647.
        const std::string huge16 = std::string(c.what).rfind("pattern", 0) == 0 ? "32767" : "2147483647";
        EXPECT_EQ(causes, (std::vector<std::string>{"The record lists " + huge16 + " " + c.what + ", more than it can hold"}));
    }
}

// The lambda supplies the last part of the test name, so a failure reads as R2000 or R2004 instead
// of an index.
INSTANTIATE_TEST_SUITE_P(Versions, HatchRecords, ::testing::Values(ACadVersion::AC1015, ACadVersion::AC1018),
                         [](const auto& info) { return std::string(info.param == ACadVersion::AC1015 ? "R2000" : "R2004"); });

// Fixed to R2004, as the gradient block is not in the R2000 layout; its tests need no version
// parameter.
class GradientHatchRecord : public ObjectReader {
protected:
    GradientHatchRecord() : ObjectReader(ACadVersion::AC1018) {}
};

TEST_F(GradientHatchRecord, ReadsTheGradientAndItsColours) {
    stream.add(0x2A, records::record(HatchType, 0x2A, [](Bits& main, Bits& handles) {
                   hatchEntityCommon(main, handles, true);
                   main.bl(1);  // enabled
                   main.bl(7);  // reserved
                   main.bd(0.5);
                   main.bd(1.0);
                   main.bl(1);  // one colour
                   main.bd(0.25);
                   main.bl(2);
                   // A colour entry is its position in the gradient, a 16-bit 0, the packed colour
                   // and a closing byte of 0. The top byte of the packed value tells the kind: C3
                   // with 5 in the low byte is index 5.
                   main.bd(0.0);  // first colour: index 5
                   main.bs(0);
                   main.bl(static_cast<std::int32_t>(0xC3000005u));
                   main.rc(0);
                   main.bd(1.0);  // second colour: true colour red
                   main.bs(0);
                   // Top byte C2 means a true colour with red, green and blue below it: FF, 00,
                   // 00. The cast is needed because the value lies above the positive 32-bit
                   // range.
                   main.bl(static_cast<std::int32_t>(0xC2FF0000u));
                   main.rc(0);
                   main.tv("GR_LINEAR");
                   hatchHead(main, "SOLID", true, false);
                   main.bl(0);
                   main.bs(0);
                   main.bs(1);
                   main.bl(0);
               }));
    read({0x2A});
    EXPECT_EQ(notices, std::vector<Notice>{});
    const auto hatch = object<Hatch>(0x2A);
    ASSERT_TRUE(hatch);
    const auto& gradient = *hatch->GradientColor;
    EXPECT_TRUE(gradient.Enabled);
    EXPECT_EQ(gradient.Reserved, 7);
    EXPECT_EQ(gradient.Angle, 0.5);
    EXPECT_EQ(gradient.Shift, 1.0);
    EXPECT_TRUE(gradient.IsSingleColorGradient);
    EXPECT_EQ(gradient.ColorTint, 0.25);
    EXPECT_EQ(gradient.Name, "GR_LINEAR");
    ASSERT_EQ(gradient.Colors.size(), 2u);
    EXPECT_EQ(gradient.Colors[0].Value, 0.0);
    EXPECT_EQ(gradient.Colors[0].Color, Color(std::int16_t{5}));
    EXPECT_EQ(gradient.Colors[1].Value, 1.0);
    EXPECT_EQ(gradient.Colors[1].Color, Color(std::uint8_t{255}, std::uint8_t{0}, std::uint8_t{0}));
    EXPECT_TRUE(hatch->IsSolid);
}

TEST_F(GradientHatchRecord, AColourCountTheRecordCannotHoldFailsTheRecord) {
    stream.add(0x2A, records::record(HatchType, 0x2A, [](Bits& main, Bits& handles) {
                   hatchEntityCommon(main, handles, true);
                   main.bl(1);
                   main.bl(0);
                   main.bd(0.0);
                   main.bd(0.0);
                   main.bl(0);
                   main.bd(0.0);
                   // The record ends at this count, before the gradient's name and the hatch's own
                   // fields, so the refusal has to come from the gradient block.
                   main.bl(0x7FFFFFFF);
               }));
    read({0x2A});
    EXPECT_FALSE(object<Hatch>(0x2A));
    EXPECT_EQ(causes, (std::vector<std::string>{"The record lists 2147483647 gradient colours, more than it can hold"}));
}

}  // namespace hatchrecords

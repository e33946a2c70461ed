/*
 * Writes hatches as DXF records through a Probe and compares the resulting code and text pairs
 * with expected lists. A test starts from solidHatch or patternHatch, changes the fields it is
 * about, adds boundary paths where needed and calls WriteRecord; pathGroups or Slice then cuts out
 * the stretch to compare. Order matters as much as content, because codes such as 10, 40, 72 and
 * 97 recur in one record and get their meaning from their position. Values are compared as text,
 * so number formatting and the conversion from radians to degrees are checked too.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "DxfRecordProbe.h"
#include "draftel/Entities/Hatch.h"
#include "draftel/Entities/Line.h"
#include "draftel/Exceptions.h"

using namespace Draftel;
using namespace Draftel::Entities;
using DxfRecordProbe::Groups;
using DxfRecordProbe::Probe;
using DxfRecordProbe::Slice;
using Vexmath::XY;
using Vexmath::XYZ;

namespace {
using Path = Hatch::BoundaryPath;
constexpr double pi = std::numbers::pi;

// The groups from the first boundary path flag to the style (exclusive).
Groups pathGroups(const Groups& record) {
    Groups out;
    bool inside = false;
    for (const auto& group : record) {
        // Tested before the push, so that the 75 that ends the paths is not part of the result.
        if (group.first == 75) break;
        if (group.first == 92) inside = true;
        if (inside) out.push_back(group);
    }
    return out;
}

// Takes over the edge and sets no flags, so whatever flag bits appear in group 92 come from the
// default or from the kind of edge added.
Path pathOf(std::unique_ptr<Path::Edge> edge) {
    Path path;
    path.AddEdge(std::move(edge));
    return path;
}

// The pattern object stays as the Hatch constructor made it; the full record test below expects it
// to be written under the name SOLID.
std::shared_ptr<Hatch> solidHatch() {
    auto hatch = std::make_shared<Hatch>();
    hatch->IsSolid = true;
    hatch->PatternType = HatchPatternType::SolidFill;
    return hatch;
}

// IsSolid is not touched here, and the pattern definition is written for this hatch until a test
// sets that flag.
std::shared_ptr<Hatch> patternHatch() {
    auto hatch = std::make_shared<Hatch>();
    hatch->Pattern = std::make_shared<HatchPattern>("ANSI31");
    HatchPattern::Line line;
    line.Angle = pi / 4;
    line.Offset = XY(-0.1, 0.1);
    // A positive, a negative and a zero length, so that a writer dropping the sign or skipping
    // zeros would be noticed: group 79 must say 3 and three groups 49 must follow.
    line.DashLengths = {0.5, -0.25, 0};
    hatch->Pattern->Lines.push_back(line);
    // A negative angle exercises the normalising: -90 degrees is written as 270 in group 52. The
    // line's own pi / 4 stays 45 in group 53, which shows that the two are not added.
    hatch->SetPatternAngle(-pi / 2);
    hatch->SetPatternScale(1.5);
    // The lines are set after angle and scale, as a reader stores them.
    hatch->Pattern->Lines[0] = line;
    return hatch;
}
}  // namespace

// Compares the whole record, so an extra group fails as surely as a missing one. The first 10, 20,
// 30 carry the elevation as 0, 0, 1.5; the later 10 and 20 after the count in 98 are the seed
// point. Group 47 is absent because there is neither a pixel size nor a derived path, and no
// gradient group appears at this version.
TEST(DxfHatchRecord, SolidHatchWithoutPathsAtR2000) {
    Probe probe;
    auto hatch = solidHatch();
    hatch->Elevation = 1.5;
    hatch->SeedPoints = {XY(2, 3)};
    EXPECT_EQ(probe.WriteRecord(*hatch), (Groups{{100, "AcDbHatch"},
                                                 {10, "0"},
                                                 {20, "0"},
                                                 {30, "1.5"},
                                                 {210, "0"},
                                                 {220, "0"},
                                                 {230, "1"},
                                                 {2, "SOLID"},
                                                 {70, "1"},
                                                 {71, "0"},
                                                 {91, "0"},
                                                 {75, "0"},
                                                 {76, "1"},
                                                 {98, "1"},
                                                 {10, "2"},
                                                 {20, "3"}}));
}

// The gradient groups follow from AC1018 on, unless the pattern has lines.
TEST(DxfHatchRecord, GradientGroupsByVersionAndPattern) {
    struct Case {
        const char* what;
        ACadVersion version;
        bool withPatternLines;
        bool gradient;
    };
    const Case cases[] = {
        {"R2000 solid", ACadVersion::AC1015, false, false},
        {"R2004 solid", ACadVersion::AC1018, false, true},
        {"R2004 pattern lines", ACadVersion::AC1018, true, false},
        {"R2018 solid", ACadVersion::AC1032, false, true},
    };
    for (const auto& c : cases) {
        Probe probe(c.version);
        auto hatch = c.withPatternLines ? patternHatch() : solidHatch();
        // Enabled in all the cases, so a missing gradient can only be due to the version or to the
        // pattern lines.
        hatch->GradientColor->Enabled = true;
        hatch->GradientColor->Name = "LINEAR";
        const Groups record = probe.WriteRecord(*hatch);
        EXPECT_EQ(DxfRecordProbe::HasCode(record, 450), c.gradient) << c.what;
        // The name is checked besides group 450, so both ends of the gradient block must appear or
        // vanish together.
        EXPECT_EQ(DxfRecordProbe::CountOf(record, 470, "LINEAR"), c.gradient ? 1 : 0) << c.what;
    }
}

TEST(DxfHatchRecord, GradientWithIndexAndTrueColours) {
    Probe probe(ACadVersion::AC1018);
    auto hatch = solidHatch();
    // A reference into the hatch, so resetting the name further down changes what the second
    // WriteRecord sees.
    auto& gradient = *hatch->GradientColor;
    gradient.Enabled = true;
    gradient.Reserved = 7;
    gradient.Angle = 0.5;
    gradient.Shift = 0.25;
    gradient.IsSingleColorGradient = true;
    gradient.ColorTint = 0.75;
    gradient.Name = "LINEAR";
    // An index colour needs just group 63. The true colour after it gets both its nearest index, 1
    // for pure red, and group 421, a signed 32-bit number whose low three bytes are FF 00 00 and
    // whose set top bit makes it negative.
    gradient.Colors.push_back({0.0, Color(std::int16_t{5})});
    gradient.Colors.push_back({1.0, Color(std::uint8_t{255}, std::uint8_t{0}, std::uint8_t{0})});
    // Given no stop code, Slice runs to the end of the record, so this also shows that nothing
    // follows the gradient name.
    EXPECT_EQ(Slice(probe.WriteRecord(*hatch), 450, "1"), (Groups{{450, "1"},
                                                                    {451, "7"},
                                                                    {460, "0.5"},
                                                                    {461, "0.25"},
                                                                    {452, "1"},
                                                                    {462, "0.75"},
                                                                    {453, "2"},
                                                                    {463, "0"},
                                                                    {63, "5"},
                                                                    {463, "1"},
                                                                    {63, "1"},
                                                                    {421, "-1023475712"},
                                                                    {470, "LINEAR"}}));
    // Without a name the group is written empty.
    gradient.Name.reset();
    EXPECT_EQ(DxfRecordProbe::CountOf(probe.WriteRecord(*hatch), 470, ""), 1);
}

// Angles in degrees normalised into 0 to 360; the lines as stored, not turned by the hatch's angle.
TEST(DxfHatchRecord, PatternDefinition) {
    Probe probe;
    auto hatch = patternHatch();
    const Groups record = probe.WriteRecord(*hatch);
    // The slice stops before 98, the seed point count. Inside it, 78 counts the pattern lines and
    // 79 the dashes of one line, so both counts must agree with the groups that follow them.
    EXPECT_EQ(Slice(record, 52, "270", 98), (Groups{{52, "270"},
                                                     {41, "1.5"},
                                                     {77, "0"},
                                                     {78, "1"},
                                                     {53, "45"},
                                                     {43, "0"},
                                                     {44, "0"},
                                                     {45, "-0.1"},
                                                     {46, "0.1"},
                                                     {79, "3"},
                                                     {49, "0.5"},
                                                     {49, "-0.25"},
                                                     {49, "0"}}));
    EXPECT_EQ(DxfRecordProbe::CountOf(record, 2, "ANSI31"), 1);

    // A solid hatch writes no pattern definition even when its pattern has lines.
    hatch->IsSolid = true;
    // Group 52 opens the definition in the slice above, so its absence is taken as a sign that the
    // block was left out.
    EXPECT_FALSE(DxfRecordProbe::HasCode(probe.WriteRecord(*hatch), 52));
}

TEST(DxfHatchRecord, PixelSizeOnlyWhenSetOrDerived) {
    struct Case {
        const char* what;
        double pixelSize;
        BoundaryPathFlags flags;
        bool written;
    };
    // The middle case is the subtle one: the pixel size is zero, yet a path flagged as derived
    // still makes the writer put out group 47.
    const Case cases[] = {
        {"neither", 0.0, BoundaryPathFlags::External, false},
        {"derived path", 0.0, BoundaryPathFlags::Derived, true},
        {"pixel size", 0.25, BoundaryPathFlags::Default, true},
    };
    for (const auto& c : cases) {
        Probe probe;
        auto hatch = solidHatch();
        hatch->PixelSize = c.pixelSize;
        // The path has no edges; its flags are all that this test needs.
        Path path;
        path.SetFlags(c.flags);
        hatch->Paths.push_back(path);
        EXPECT_EQ(DxfRecordProbe::HasCode(probe.WriteRecord(*hatch), 47), c.written) << c.what;
    }
}

// The Z of a polyline vertex is its bulge. One bulge that is not zero sets group 72 to 1 and gives
// every vertex a group 42, including those with bulge 0; with no bulges 72 is 0 and no 42 is
// written. A reader relies on 72 to know whether to expect the third value.
TEST(DxfHatchRecord, PolylinePath) {
    struct Case {
        const char* what;
        std::vector<XYZ> vertices;
        Groups vertexGroups;
    };
    const Case cases[] = {
        {"no bulges",
         {XYZ(0, 0, 0), XYZ(1, 0, 0)},
         {{72, "0"}, {73, "1"}, {93, "2"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}}},
        {"one bulge of four",
         {XYZ(0, 0, 0), XYZ(1, 0, 0.5), XYZ(1, 1, 0), XYZ(0, 1, 0)},
         {{72, "1"}, {73, "1"}, {93, "4"}, {10, "0"}, {20, "0"}, {42, "0"}, {10, "1"}, {20, "0"}, {42, "0.5"},
          {10, "1"}, {20, "1"}, {42, "0"}, {10, "0"}, {20, "1"}, {42, "0"}}},
    };
    for (const auto& c : cases) {
        Probe probe;
        auto hatch = solidHatch();
        auto polyline = std::make_unique<Path::Polyline>();
        polyline->Vertices = c.vertices;
        polyline->IsClosed = true;
        hatch->Paths.push_back(pathOf(std::move(polyline)));
        Groups expected{{92, "2"}};  // the polyline bit, though the path was made with the default flags
        expected.insert(expected.end(), c.vertexGroups.begin(), c.vertexGroups.end());
        // The count of source objects closes the path even when there are none.
        expected.push_back({97, "0"});
        EXPECT_EQ(pathGroups(probe.WriteRecord(*hatch)), expected) << c.what;
    }
}

// One path holds five edges, so 93 is 5 and each edge opens with its kind in group 72: 1 line, 2
// arc, 3 ellipse, 4 spline. Edges are written in the order they were added.
TEST(DxfHatchRecord, EdgePathWithEveryEdgeKind) {
    Probe probe;
    auto hatch = solidHatch();
    Path path;
    path.SetFlags(BoundaryPathFlags::External);
    auto line = std::make_unique<Path::Line>();
    line->Start = XY(0, 0);
    line->End = XY(2, 0);
    path.AddEdge(std::move(line));
    auto arc = std::make_unique<Path::Arc>();
    arc->Center = XY(1, 1);
    arc->Radius = 1;
    // Chosen negative because boundary arcs keep the sign: group 50 is -90 here, where a pattern
    // angle would become 270.
    arc->StartAngle = -pi / 2;
    arc->EndAngle = 0;
    arc->CounterClockWise = true;
    path.AddEdge(std::move(arc));
    auto ellipse = std::make_unique<Path::Ellipse>();
    ellipse->Center = XY(3, 3);
    ellipse->MajorAxisEndPoint = XY(2, 0);
    ellipse->RadiusRatio = 0.5;
    ellipse->StartAngle = 0;
    ellipse->EndAngle = pi;
    path.AddEdge(std::move(ellipse));
    auto rational = std::make_unique<Path::Spline>();
    rational->Degree = 3;
    rational->IsRational = true;
    rational->Knots = {0, 1};
    // The Z of a control point is its weight, written as group 42 after the point because the
    // spline is rational.
    rational->ControlPoints = {XYZ(4, 4, 0.5)};
    // With a fit point present, 97 is 1 and the two tangents follow in 12, 22 and 13, 23.
    rational->FitPoints = {XY(4, 4)};
    rational->StartTangent = XY(1, 0);
    rational->EndTangent = XY(0, 1);
    path.AddEdge(std::move(rational));
    // The counterpart with nothing optional: the counts for knots and fit points are 0, and
    // neither weights nor tangents are written.
    auto plain = std::make_unique<Path::Spline>();
    plain->Degree = 2;
    plain->ControlPoints = {XYZ(5, 5, 0)};
    path.AddEdge(std::move(plain));
    hatch->Paths.push_back(std::move(path));

    // The two closing 97 groups differ in meaning: the first is the fit point count of the last
    // spline, the second the source object count of the path.
    EXPECT_EQ(pathGroups(probe.WriteRecord(*hatch)),
              (Groups{{92, "1"},   {93, "5"},   {72, "1"},  {10, "0"},  {20, "0"},  {11, "2"},  {21, "0"},
                      {72, "2"},   {10, "1"},   {20, "1"},  {40, "1"},  {50, "-90"}, {51, "0"}, {73, "1"},
                      {72, "3"},   {10, "3"},   {20, "3"},  {11, "2"},  {21, "0"},  {40, "0.5"}, {50, "0"},
                      {51, "180"}, {73, "0"},   {72, "4"},  {94, "3"},  {73, "1"},  {74, "0"},  {95, "2"},
                      {96, "1"},   {40, "0"},   {40, "1"},  {10, "4"},  {20, "4"},  {42, "0.5"}, {97, "1"},
                      {11, "4"},   {21, "4"},   {12, "1"},  {22, "0"},  {13, "0"},  {23, "1"},  {72, "4"},
                      {94, "2"},   {73, "0"},   {74, "0"},  {95, "0"},  {96, "1"},  {10, "5"},  {20, "5"},
                      {97, "0"},   {97, "0"}}));
}

// Arc angles keep their sign; a full sweep is written as a full turn from its start.
TEST(DxfHatchRecord, BoundaryArcAngles) {
    struct Case {
        double start, end;
        const char* startText;
        const char* endText;
    };
    // A full turn that ends beyond 360 is moved down by one turn at both ends: 90 to 450 is
    // written as -270 to 90, which keeps the sweep at 360. Partial sweeps are only converted, as
    // 0.5 radians to 28.64788975654116 degrees.
    const Case cases[] = {
        {0, 2 * pi, "0", "360"},
        {pi, 3 * pi, "-180", "180"},
        {0, -pi / 2, "0", "-90"},
        {2 * pi, 0, "360", "0"},
        {pi / 2, 5 * pi / 2, "-270", "90"},
        {0.5, 1.0, "28.64788975654116", "57.29577951308232"},
    };
    for (const auto& c : cases) {
        Probe probe;
        auto hatch = solidHatch();
        auto arc = std::make_unique<Path::Arc>();
        arc->StartAngle = c.start;
        arc->EndAngle = c.end;
        hatch->Paths.push_back(pathOf(std::move(arc)));
        const Groups record = probe.WriteRecord(*hatch);
        // Slice looks for the start text itself, so a wrong start angle fails as well as a wrong
        // end angle; stopping at 73 leaves just the two angles.
        EXPECT_EQ(Slice(record, 50, c.startText, 73), (Groups{{50, c.startText}, {51, c.endText}}))
            << c.start << " to " << c.end;
    }
}

// Group 97 counts the 330 groups that follow it: an absent source object is in neither.
TEST(DxfHatchRecord, SourceObjectCountMatchesTheHandlesWritten) {
    Probe probe;
    auto hatch = solidHatch();
    auto source = std::make_shared<Line>();
    // Added to the document before its handle is read for the expected group 330.
    probe.Document.ModelSpace()->Entities().Add(source);
    Path path;
    // Nulls before and after the real entry: three entries must give a count of 1, or a reader
    // would look for handles that are not there.
    path.Entities = {nullptr, source, nullptr};
    hatch->Paths.push_back(path);
    const std::string handle = DxfRecordProbe::hex(source->Handle());
    EXPECT_EQ(pathGroups(probe.WriteRecord(*hatch)), (Groups{{92, "0"}, {93, "0"}, {97, "1"}, {330, handle}}));
}

namespace {
// An edge whose kind, 9, has no place among those the writer knows. Clone copies the concrete
// type, so a copied path still reports 9.
class UnlistedEdge : public Path::Edge {
public:
    Path::EdgeType Type() const override { return static_cast<Path::EdgeType>(9); }
    std::unique_ptr<Edge> Clone() const override { return std::make_unique<UnlistedEdge>(*this); }
};
}  // namespace

TEST(DxfHatchRecord, AnEdgeOfAnotherKindEndsTheWrite) {
    Probe probe;
    auto hatch = solidHatch();
    hatch->Paths.push_back(pathOf(std::make_unique<UnlistedEdge>()));
    // Caught by hand rather than with EXPECT_THROW because the message is compared too. An
    // exception of another type is not caught here and fails the test.
    try {
        probe.WriteRecord(*hatch);
        FAIL() << "nothing was raised";
    } catch (const ArgumentException& error) {
        EXPECT_EQ(std::string(error.what()), "Unknown Hatch.BoundaryPath.Edge type 9");
    }
}

/*
 * Writes single entity records bit by bit, has the fixture read them, and checks the entities, the
 * notices and the handles left for later. The helpers each write one layout; entityRecord puts the
 * common entity data in front of it. Data and handles go to two separate streams, and each must be
 * filled in the order the reader takes it. A test adds records to `stream`, calls read() with the
 * handles it wants, then looks at the objects. BuildDocument comes after read(), in the tests that
 * need references or embedded data worked out. The parameterized suite sends impossible counts
 * down the same path.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ObjectReaderFixture.h"
#include "ObjectRecordBuilder.h"
#include "draftel/Entities/Line.h"
#include "draftel/Entities/MLine.h"
#include "draftel/Entities/Mesh.h"
#include "draftel/Entities/ModelerGeometry.h"
#include "draftel/Entities/Ole2Frame.h"
#include "draftel/Entities/Spline.h"
#include "draftel/Entities/Viewport.h"
#include "draftel/dwg/templates/CadViewportTemplate.h"
#include "draftel/dwg/templates/CadModelerTemplates.h"

// Splines, multilines, meshes, modeler geometry and OLE frames on hand-made R2000 records, and what a
// damaged record of each kind costs: the record alone.
namespace {

using namespace Draftel;
using namespace Draftel::IO::DWG;
using objectreading::Notice;
using objectreading::ObjectReader;
using records::Bits;
using Vexmath::XYZ;

// Meshes are found through the class table, not by a fixed type number. A test must register this
// number with addClass before it reads a mesh record that carries it.
constexpr std::int16_t meshClassNumber = 500;

using Fields = std::function<void(Bits& main, Bits& handles)>;

// The common data is written to both streams before `fields` runs, so a handle that `fields` adds
// comes after the common handles. A callback writes only what belongs to its own kind of entity.
records::Bytes entityRecord(std::int16_t type, std::uint64_t handle, const Fields& fields) {
    return records::record(type, handle, [&](Bits& main, Bits& handles) {
        records::entityCommon(main, handles, 0x10);
        fields(main, handles);
    });
}

// A flat line that starts and ends at (1, 2, 0). The first bit says that no z values follow, and
// each end coordinate is stored as equal to its start coordinate. The damage tests use it as the
// healthy neighbour of a broken record.
records::Bytes lineRecord(std::uint64_t handle) {
    return entityRecord(static_cast<std::int16_t>(ObjectType::LINE), handle, [](Bits& main, Bits&) {
        main.bit(true);
        main.rd(1.0);
        main.sameAsDefault();
        main.rd(2.0);
        main.sameAsDefault();
        main.bit(true);
        main.bit(true);
    });
}

// Writes the part of the record before the arrays. The two counts are only claimed here: the
// caller must add the knots and then the points, each followed by its weight if `weights` is set.
// That gap lets the damage tests claim counts that nothing backs. `weights` is written twice,
// first as the rational flag and then as the flag that says weights are present.
void controlPointSpline(Bits& main, std::int32_t knots, std::int32_t points, bool weights) {
    main.bl(1);  // scenario: control points
    main.bl(3);  // degree
    main.bit(weights);
    main.bit(false);  // closed
    main.bit(true);   // periodic
    main.bd(1e-8);
    main.bd(2e-8);
    main.bl(knots);
    main.bl(points);
    main.bit(weights);
}

// The text of a modeler entity as the file stores it: each printable character c as 159 - c.
std::vector<std::uint8_t> encodedSat(const std::string& text) {
    std::vector<std::uint8_t> bytes;
    for (const char c : text) {
        const auto value = static_cast<std::uint8_t>(c);
        // '7' is 55 and becomes 104; taking 104 from 159 gives 55 again. Space and newline lie
        // below 33 and stay as they are.
        bytes.push_back(value >= 33 && value <= 158 ? static_cast<std::uint8_t>(159 - value) : value);
    }
    return bytes;
}

void satBlocks(Bits& main, const std::vector<std::string>& blocks) {
    main.bit(false);  // data follows at once
    main.bit(false);
    main.bs(1);  // text data
    // Each block is its length followed by that many encoded bytes, and a length of 0 ends the
    // list. An empty string among `blocks` would therefore end the data early.
    for (const auto& block : blocks) {
        main.bl(static_cast<std::int32_t>(block.size()));
        for (const std::uint8_t byte : encodedSat(block)) main.rc(byte);
    }
    main.bl(0);
}

// One wire of a modeler entity. The points follow their count directly, and the last bit says
// whether a transform comes after them. The transform is three axes, a translation, a scale and
// three flags, read back as rotation, reflection and shear. Without it the next wire begins right
// after the bit.
void wire(Bits& main, std::int16_t color, const std::vector<XYZ>& points, bool transform) {
    main.rc(4);
    main.bl(17);
    main.bs(color);
    main.bl(3);
    main.bl(static_cast<std::int32_t>(points.size()));
    for (const auto& p : points) main.point(p);
    main.bit(transform);
    if (!transform) return;
    main.point({1, 0, 0});
    main.point({0, 1, 0});
    main.point({0, 0, 1});
    main.point({5, 6, 7});
    main.bd(2.0);
    main.bit(true);
    main.bit(false);
    main.bit(true);
}

class ModelerRecords : public ObjectReader {};

TEST_F(ModelerRecords, AControlPointSplineReadsKnotsPointsAndWeights) {
    stream.add(0x30, entityRecord(36, 0x30, [](Bits& main, Bits&) {
        controlPointSpline(main, 3, 2, true);
        // The knots stand together in front, while each weight stands directly behind its own
        // point. A reader that took all points first would mix weights with coordinates.
        for (const double knot : {0.0, 0.5, 1.0}) main.bd(knot);
        main.point({1, 2, 3});
        main.bd(0.25);
        main.point({4, 5, 6});
        main.bd(1.0);
    }));
    read({0x30});
    const auto spline = object<Entities::Spline>(0x30);
    ASSERT_TRUE(spline);
    // The closed bit was written as false, so only the rational and periodic bits leave a flag.
    EXPECT_EQ(spline->Flags, Entities::SplineFlags::Rational | Entities::SplineFlags::Periodic);
    // The record stores no parametrization. Scenario 1 is expected to give Custom, and scenario 2
    // in the next test gives Chord.
    EXPECT_EQ(spline->KnotParametrization, Entities::KnotParametrization::Custom);
    EXPECT_EQ(spline->Degree, 3);
    EXPECT_EQ(spline->KnotTolerance, 1e-8);
    EXPECT_EQ(spline->ControlPointTolerance, 2e-8);
    EXPECT_EQ(spline->Knots(), (std::vector<double>{0.0, 0.5, 1.0}));
    EXPECT_EQ(spline->ControlPoints(), (std::vector<XYZ>{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(spline->Weights(), (std::vector<double>{0.25, 1.0}));
    EXPECT_EQ(notices, std::vector<Notice>{});
}

TEST_F(ModelerRecords, AFitPointSplineReadsTangentsAndFitPoints) {
    stream.add(0x30, entityRecord(36, 0x30, [](Bits& main, Bits&) {
        main.bl(2);  // scenario: fit points
        main.bl(3);
        // A fit-point record has its own layout after the degree: the fit tolerance, the two end
        // tangents, then the count and the points. It has no knots, weights or closed flag.
        main.bd(1e-6);
        main.point({1, 0, 0});
        main.point({0, 1, 0});
        main.bl(2);
        main.point({0, 0, 0});
        main.point({7, 8, 9});
    }));
    // A control-point spline without weights follows: three doubles per point and nothing else.
    stream.add(0x31, entityRecord(36, 0x31, [](Bits& main, Bits&) {
        // No knots at all is a valid count: the reader must go straight on to the one point.
        controlPointSpline(main, 0, 1, false);
        main.point({3, 3, 3});
    }));
    read({0x30, 0x31});
    const auto fit = object<Entities::Spline>(0x30);
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit->Flags1, Entities::SplineFlags1::MethodFitPoints);
    EXPECT_EQ(fit->KnotParametrization, Entities::KnotParametrization::Chord);
    EXPECT_EQ(fit->FitTolerance, 1e-6);
    EXPECT_EQ(fit->StartTangent, (XYZ{1, 0, 0}));
    EXPECT_EQ(fit->EndTangent, (XYZ{0, 1, 0}));
    EXPECT_EQ(fit->FitPoints(), (std::vector<XYZ>{{0, 0, 0}, {7, 8, 9}}));
    EXPECT_TRUE(fit->ControlPoints().empty());
    const auto plain = object<Entities::Spline>(0x31);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->ControlPoints(), (std::vector<XYZ>{{3, 3, 3}}));
    EXPECT_TRUE(plain->Weights().empty());
}

TEST_F(ModelerRecords, AMultilineReadsItsVerticesSegmentsAndStyleHandle) {
    stream.add(0x30, entityRecord(47, 0x30, [](Bits& main, Bits& handles) {
        main.bd(2.0);
        main.rc(1);  // justification zero
        main.point({1, 1, 0});
        main.point({0, 0, 1});
        main.bs(3);  // closed
        // The number of lines is stored once and holds for each vertex, so the inner loop below
        // must write exactly that many segments per vertex.
        main.rc(2);  // lines per vertex
        main.bs(2);  // vertices
        for (int v = 0; v < 2; ++v) {
            main.point({static_cast<double>(v), 0, 0});
            main.point({1, 0, 0});
            main.point({0, 1, 0});
            for (int line = 0; line < 2; ++line) {
                main.bs(2);
                main.bd(0.5 * line);
                main.bd(1.5);
                main.bs(line);  // area fill parameters: 0, then 1
                if (line == 1) main.bd(4.0);
            }
        }
        handles.h(5, 0x18);
    }));
    read({0x30});
    const auto mline = object<Entities::MLine>(0x30);
    ASSERT_TRUE(mline);
    // A closed multiline has vertices as well.
    EXPECT_EQ(mline->Flags, Entities::MLineFlags::Closed | Entities::MLineFlags::HasVertices);
    EXPECT_EQ(mline->Justification, Entities::MLineJustification::Zero);
    EXPECT_EQ(mline->ScaleFactor, 2.0);
    ASSERT_EQ(mline->Vertices.size(), 2u);
    EXPECT_EQ(mline->Vertices[1].Position, (XYZ{1, 0, 0}));
    ASSERT_EQ(mline->Vertices[1].Segments.size(), 2u);
    EXPECT_EQ(mline->Vertices[1].Segments[1].Parameters, (std::vector<double>{0.5, 1.5}));
    EXPECT_EQ(mline->Vertices[1].Segments[1].AreaFillParameters, (std::vector<double>{4.0}));
    EXPECT_TRUE(mline->Vertices[1].Segments[0].AreaFillParameters.empty());
    // Nothing in the stream has the style's handle and the document is not built here, so the
    // handle is checked on the template that keeps it until references are resolved.
    std::shared_ptr<IO::Templates::CadTemplate> found;
    ASSERT_TRUE(builder->TryGetObjectTemplate(0x30, found));
    EXPECT_EQ(std::dynamic_pointer_cast<IO::Templates::CadMLineTemplate>(found)->MLineStyleHandle, 0x18u);
}

// Writes a mesh with four vertices and two edges, 0-1 and 1-2. `faceListSize` counts the integers
// of the whole face list, the size in front of each face included, and not the faces. `creases`
// may differ from the number of edges, which is what two of the tests rely on.
void meshFields(Bits& main, std::int32_t faceListSize, const std::vector<std::vector<std::int32_t>>& faces,
                std::int32_t creases) {
    main.bs(2);
    main.bit(true);
    main.bl(1);
    main.bl(4);
    for (int i = 0; i < 4; ++i) main.point({static_cast<double>(i), 0, 0});
    main.bl(faceListSize);
    for (const auto& face : faces) {
        main.bl(static_cast<std::int32_t>(face.size()));
        for (const auto index : face) main.bl(index);
    }
    main.bl(2);  // edges
    main.bl(0);
    main.bl(1);
    main.bl(1);
    main.bl(2);
    main.bl(creases);
    for (int i = 0; i < creases; ++i) main.bd(0.75);
    main.bl(0);
}

TEST_F(ModelerRecords, AMeshReadsFacesEdgesAndCreasesOfTheFirstEdgesOnly) {
    addClass(meshClassNumber, "MESH", true);
    stream.add(0x30, entityRecord(meshClassNumber, 0x30, [](Bits& main, Bits&) {
        // Two triangles take 2 * (1 + 3) = 8 integers. One crease for two edges leaves the second
        // edge without a value.
        meshFields(main, 8, {{0, 1, 2}, {0, 2, 3}}, 1);
    }));
    stream.add(0x31, entityRecord(meshClassNumber, 0x31, [](Bits& main, Bits&) { meshFields(main, 0, {}, 0); }));
    read({0x30, 0x31});
    const auto mesh = object<Entities::Mesh>(0x30);
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->BlendCrease);
    EXPECT_EQ(mesh->SubdivisionLevel, 1);
    EXPECT_EQ(mesh->Vertices.size(), 4u);
    EXPECT_EQ(mesh->Faces, (std::vector<std::vector<std::int32_t>>{{0, 1, 2}, {0, 2, 3}}));
    ASSERT_EQ(mesh->Edges.size(), 2u);
    EXPECT_EQ(mesh->Edges[0], (Entities::Mesh::Edge{0, 1, 0.75}));
    // An edge past the end of the crease list has no crease at all, which is not the same as a
    // crease of 0.
    EXPECT_EQ(mesh->Edges[1], (Entities::Mesh::Edge{1, 2, std::nullopt}));
    const auto empty = object<Entities::Mesh>(0x31);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->Faces.empty());
    EXPECT_EQ(notices, std::vector<Notice>{});
}

TEST_F(ModelerRecords, ASolidReadsItsTextDataDecodedFromItsBlocks) {
    stream.add(0x30, entityRecord(38, 0x30, [](Bits& main, Bits&) { satBlocks(main, {"700 0 1 0\n", "body $-1 #\n"}); }));
    // A block list that begins with its end leaves no data.
    stream.add(0x31, entityRecord(37, 0x31, [](Bits& main, Bits&) { satBlocks(main, {}); }));
    read({0x30, 0x31});
    const auto solid = object<Entities::Solid3D>(0x30);
    ASSERT_TRUE(solid);
    // The blocks are joined with nothing between them; the line breaks in the result are those the
    // blocks carried themselves.
    EXPECT_EQ(solid->GetAcisText(), std::optional<std::string>("700 0 1 0\nbody $-1 #\n"));
    const auto region = object<Entities::Region>(0x31);
    ASSERT_TRUE(region);
    EXPECT_FALSE(region->AcisData);
}

TEST_F(ModelerRecords, BinaryDataEndsAtItsMarkerAndAnUnknownVersionOnlyWarns) {
    // The marker is a literal of its own because in "\x07End" the E would count as another hex
    // digit of the escape.
    const std::string binary = std::string("ACIS BinaryFile") + '\x07' + "End-of-ACIS-data";
    stream.add(0x30, entityRecord(38, 0x30, [&](Bits& main, Bits&) {
        main.bit(false);
        main.bit(false);
        main.bs(2);  // binary data, running to the end of the record
        for (const char c : binary) main.rc(static_cast<std::uint8_t>(c));
        // Bytes after the end marker fill the rest of the record. They must not reach AcisData,
        // which is compared below with `binary` alone.
        for (int i = 0; i < 5; ++i) main.rc(0x5A);
    }));
    stream.add(0x31, entityRecord(37, 0x31, [](Bits& main, Bits&) {
        main.bit(false);
        main.bit(false);
        // No data follows the unknown version. The region must still be kept, without modeler data
        // and with a single warning.
        main.bs(3);
    }));
    read({0x30, 0x31});
    const auto solid = object<Entities::Solid3D>(0x30);
    ASSERT_TRUE(solid);
    EXPECT_TRUE(solid->IsBinaryAcisData());
    EXPECT_EQ(solid->AcisData, std::vector<std::uint8_t>(binary.begin(), binary.end()));
    const auto region = object<Entities::Region>(0x31);
    ASSERT_TRUE(region);
    EXPECT_FALSE(region->AcisData);
    EXPECT_EQ(notices, (std::vector<Notice>{{NotificationType::Warning, "Modeler geometry data version 3 not recognized for REGION"}}));
}

TEST_F(ModelerRecords, WiresKeepTheirPointsAndTransformAndANegativeColourOnlyWarns) {
    stream.add(0x30, entityRecord(37, 0x30, [](Bits& main, Bits&) {
        main.bit(true);  // wireframe data first
        main.bit(true);
        // This bit says that a point follows. hugeWireCount writes false here and goes straight on
        // to the isolines.
        main.bit(true);
        main.point({9, 9, 9});
        main.bl(4);  // isolines
        main.bit(true);
        main.bl(3);
        wire(main, 300, {{1, 1, 1}, {2, 2, 2}}, true);
        wire(main, 7, {}, false);
        // The bad colour sits in a wire that has a point, so the check on Wires[2] shows that
        // reading goes on at the right bit after the warning.
        wire(main, -2, {{3, 3, 3}}, false);
        main.bl(0);      // silhouettes
        main.bit(true);  // no modeler data
    }));
    read({0x30});
    const auto region = object<Entities::Region>(0x30);
    ASSERT_TRUE(region);
    EXPECT_EQ(region->Point, (XYZ{9, 9, 9}));
    ASSERT_EQ(region->Wires.size(), 3u);
    const auto& first = region->Wires[0];
    // 300 lies above the colour indexes and comes out as 256. The only notice the test allows is
    // the one for the colour -2.
    EXPECT_EQ(first.Color.Index(), 256);
    EXPECT_EQ(first.Points, (std::vector<XYZ>{{1, 1, 1}, {2, 2, 2}}));
    EXPECT_EQ(first.Translation, (XYZ{5, 6, 7}));
    EXPECT_EQ(first.Scale, 2.0);
    EXPECT_TRUE(first.HasRotation);
    EXPECT_FALSE(first.HasReflection);
    EXPECT_TRUE(first.HasShear);
    EXPECT_EQ(region->Wires[1].Color.Index(), 7);
    // A wire without a transform keeps a scale of 0, not 1, so code that applies the scale has to
    // look at this first.
    EXPECT_EQ(region->Wires[1].Scale, 0.0);
    EXPECT_EQ(region->Wires[2].Points, (std::vector<XYZ>{{3, 3, 3}}));
    EXPECT_FALSE(region->AcisData);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].type, NotificationType::Warning);
    // Notices give handles in decimal: 0x30 is 48.
    EXPECT_NE(notices[0].message.find("REGION 48 keeps its default wire colour"), std::string::npos) << notices[0].message;
}

TEST_F(ModelerRecords, AnOleFrameWithAShortHeaderKeepsItsDataAndWarns) {
    std::vector<std::uint8_t> data(40, 0);
    const double x = 12.5;
    // The corner's x lies at offset 2 of the data, where a double is not aligned, so it is copied
    // bytewise. The other bytes stay 0, and the 40 of them are too few for the whole header.
    std::memcpy(data.data() + 2, &x, sizeof x);
    stream.add(0x30, entityRecord(74, 0x30, [&](Bits& main, Bits&) {
        main.bs(5);  // flags
        main.bs(2);  // mode
        main.bl(static_cast<std::int32_t>(data.size()));
        for (const auto byte : data) main.rc(byte);
        main.rc(0);
    }));
    read({0x30});
    const auto frame = object<Entities::Ole2Frame>(0x30);
    ASSERT_TRUE(frame);
    // The first short of the record is what the frame keeps as its Version.
    EXPECT_EQ(frame->Version, 5);
    EXPECT_EQ(frame->BinaryData, data);
    // The header inside the data is checked after the document is built. The x in front of the
    // break is kept, OleData stays unset, and the raw bytes were already compared above.
    builder->BuildDocument();
    EXPECT_EQ(frame->UpperLeftCorner.X, 12.5);
    EXPECT_FALSE(frame->OleData);
    // The warning is searched for, not compared with the whole list, so other notices from the
    // build do not fail the test.
    EXPECT_NE(std::find(notices.begin(), notices.end(),
                        Notice{NotificationType::Warning, "Error reading OLE2 Frame data for handle 48"}),
              notices.end());
}

// One broken record. `name` becomes part of the test's name, so it must be unique and hold only
// letters, digits or underscores. `fields` must follow the layout that belongs to `type`, or the
// record would fail for another reason than the one meant.
struct DamagedRecord {
    const char* name;
    std::int16_t type;
    Fields fields;
};

class DamagedModelerRecords : public ObjectReader, public ::testing::WithParamInterface<DamagedRecord> {};

// Each record claims far more than it holds, or ends early. It fails alone: a notice names it, it is
// not kept, and the line after it is read.
TEST_P(DamagedModelerRecords, FailOnlyTheirOwnObject) {
    // Registered for every case, though only the mesh cases need it, so that the cases differ in
    // nothing but the record.
    addClass(meshClassNumber, "MESH", true);
    stream.add(0x30, entityRecord(GetParam().type, 0x30, GetParam().fields));
    stream.add(0x31, lineRecord(0x31));
    read({0x30, 0x31});
    std::shared_ptr<IO::Templates::CadTemplate> found;
    EXPECT_FALSE(builder->TryGetObjectTemplate(0x30, found));
    EXPECT_TRUE(object<Entities::Line>(0x31));
    // Exactly one notice: the failure must neither be reported twice nor spoil the line's record.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].type, NotificationType::Error);
}

// 0x7FFFFFFF knots would take nearly 16 GiB as doubles, so making room before checking the count
// against the record would be costly here.
const Fields hugeSplineKnots = [](Bits& main, Bits&) { controlPointSpline(main, 0x7FFFFFFF, 0, false); };
// A point with its weight is four doubles, or 32 bytes. 0x10000000 times 32 is 2^33, which wraps
// to 0 in 32 bits, so a size check needs wider arithmetic to notice this count.
const Fields hugeSplinePoints = [](Bits& main, Bits&) { controlPointSpline(main, 0, 0x10000000, true); };
const Fields hugeFitPoints = [](Bits& main, Bits&) {
    main.bl(2);
    main.bl(3);
    main.bd(0.0);
    main.point({});
    main.point({});
    main.bl(0x7FFFFFFF);
};
// Two knots claimed, one written. The count looks reasonable, so here it is the end of the data
// that stops the read.
const Fields shortSpline = [](Bits& main, Bits&) {
    controlPointSpline(main, 2, 0, false);
    main.bd(0.5);
};
const Fields hugeMeshVertices = [](Bits& main, Bits&) {
    main.bs(2);
    main.bit(false);
    main.bl(0);
    main.bl(0x7FFFFFFF);
};
// The list claims 6 integers, yet its first face alone claims 0x7FFFFFF0 indexes.
const Fields hugeMeshFace = [](Bits& main, Bits&) {
    main.bs(2);
    main.bit(false);
    main.bl(0);
    main.bl(0);
    main.bl(6);
    main.bl(0x7FFFFFF0);
};
// A face size of -1 would turn into 4294967295 if it were taken as unsigned.
const Fields negativeMeshFace = [](Bits& main, Bits&) {
    main.bs(2);
    main.bit(false);
    main.bl(0);
    main.bl(0);
    main.bl(3);
    main.bl(-1);
};
// All three creases are really written, so the record is long enough. Only comparing the count
// with the two edges shows the damage.
const Fields moreCreasesThanEdges = [](Bits& main, Bits&) { meshFields(main, 0, {}, 3); };
const Fields hugeMLineVertices = [](Bits& main, Bits&) {
    main.bd(1.0);
    main.rc(0);
    main.point({});
    main.point({0, 0, 1});
    main.bs(1);
    // The largest line count a byte can hold, times 32000 vertices, makes 8,160,000 segments out
    // of two small numbers.
    main.rc(255);
    main.bs(32000);
};
const Fields hugeMLineParameters = [](Bits& main, Bits&) {
    main.bd(1.0);
    main.rc(0);
    main.point({});
    main.point({0, 0, 1});
    main.bs(1);
    main.rc(1);
    main.bs(1);
    main.point({});
    main.point({});
    main.point({});
    // The parameter count of the only line of the only vertex. It follows the vertex's three
    // points, and none of the 32000 values is there.
    main.bs(32000);
};
const Fields hugeSatBlock = [](Bits& main, Bits&) {
    main.bit(false);
    main.bit(false);
    main.bs(1);
    main.bl(0x7FFFFFFF);
};
const Fields hugeWireCount = [](Bits& main, Bits&) {
    main.bit(true);
    main.bit(true);
    main.bit(false);
    main.bl(0);
    main.bit(true);
    main.bl(0x7FFFFFFF);
};
// Same start as hugeWireCount, but with one believable wire, whose point count is the broken
// value. The fields in front of it follow the order of wire().
const Fields hugeWirePoints = [](Bits& main, Bits&) {
    main.bit(true);
    main.bit(true);
    main.bit(false);
    main.bl(0);
    main.bit(true);
    main.bl(1);
    main.rc(0);
    main.bl(0);
    main.bs(1);
    main.bl(0);
    main.bl(0x7FFFFFFF);
};
const Fields hugeOleData = [](Bits& main, Bits&) {
    main.bs(1);
    main.bs(1);
    main.bl(0x7FFFFFFF);
};

// The function at the end names each case, so a failure shows up as
// Records/DamagedModelerRecords.FailOnlyTheirOwnObject/SplineKnots and not with a bare index.
INSTANTIATE_TEST_SUITE_P(
    Records, DamagedModelerRecords,
    ::testing::Values(DamagedRecord{"SplineKnots", 36, hugeSplineKnots},
                      DamagedRecord{"SplineControlPoints", 36, hugeSplinePoints},
                      DamagedRecord{"SplineFitPoints", 36, hugeFitPoints},
                      DamagedRecord{"SplineEndsEarly", 36, shortSpline},
                      DamagedRecord{"MeshVertices", meshClassNumber, hugeMeshVertices},
                      DamagedRecord{"MeshFaceIndexes", meshClassNumber, hugeMeshFace},
                      DamagedRecord{"MeshNegativeFace", meshClassNumber, negativeMeshFace},
                      DamagedRecord{"MeshCreases", meshClassNumber, moreCreasesThanEdges},
                      DamagedRecord{"MLineVertices", 47, hugeMLineVertices},
                      DamagedRecord{"MLineParameters", 47, hugeMLineParameters},
                      DamagedRecord{"SatBlock", 38, hugeSatBlock},
                      DamagedRecord{"WireCount", 37, hugeWireCount},
                      DamagedRecord{"WirePoints", 38, hugeWirePoints},
                      DamagedRecord{"OleData", 74, hugeOleData}),
    [](const ::testing::TestParamInfo<DamagedRecord>& info) { return std::string(info.param.name); });

// An R2000 viewport whose handle stream names `frozen` layers, the boundary and the two UCSs.
records::Bytes viewportRecord(std::uint64_t handle, const std::vector<std::uint64_t>& frozen, std::uint64_t boundary,
                              std::uint64_t namedUcs) {
    return entityRecord(34, handle, [&](Bits& main, Bits& handles) {
        main.point({10, 20, 0});
        main.bd(40.0);
        main.bd(30.0);
        main.point({1, 2, 3});  // view target
        main.point({0, 0, 1});
        main.bd(0.5);   // twist
        main.bd(12.0);  // view height
        main.bd(50.0);
        main.bd(0.0);
        main.bd(0.0);
        main.bd(0.25);  // snap angle
        // Four x-y pairs of raw doubles. The first, (5, 6), is the view centre and the last, (2,
        // 2), the grid spacing.
        for (const double value : {5.0, 6.0, 0.0, 0.0, 1.0, 1.0, 2.0, 2.0}) main.rd(value);
        main.bs(100);
        // The number of frozen layers stands in the data stream and their handles in the handle
        // stream. If the two disagreed, the boundary and the handles after it would be read from
        // the wrong places.
        main.bl(static_cast<std::int32_t>(frozen.size()));
        main.bl(0x8000);
        main.tv("plot.ctb");
        main.rc(0);
        main.bit(true);
        main.bit(false);
        main.point({});
        main.point({1, 0, 0});
        main.point({0, 1, 0});
        main.bd(0.0);
        main.bs(0);
        for (const auto layer : frozen) handles.h(5, layer);
        handles.h(5, boundary);
        handles.h(5, 0x55);  // viewport entity header, read after the boundary in R2000 only
        handles.h(5, namedUcs);
        handles.h(5, 0);
    });
}

TEST_F(ModelerRecords, AViewportReadsItsViewAndResolvesItsLayersAndBoundary) {
    // Layer 0x31 is listed twice and must be kept once. Neither 0x31 nor 0x40 exists in the
    // stream, so building the document gives a warning for each, as 49 and 64 in decimal.
    stream.add(0x30, viewportRecord(0x30, {0x31, 0x31, 0x40}, 0x33, 0));
    stream.add(0x33, lineRecord(0x33));
    // Only the viewport is asked for; the line is there for the boundary handle 0x33 to resolve
    // to.
    read({0x30});
    const auto viewport = object<Entities::Viewport>(0x30);
    ASSERT_TRUE(viewport);
    EXPECT_EQ(viewport->Center, (XYZ{10, 20, 0}));
    EXPECT_EQ(viewport->Width, 40.0);
    EXPECT_EQ(viewport->Height, 30.0);
    EXPECT_EQ(viewport->ViewTarget, (XYZ{1, 2, 3}));
    EXPECT_EQ(viewport->ViewHeight, 12.0);
    EXPECT_EQ(viewport->SnapAngle, 0.25);
    EXPECT_EQ(viewport->ViewCenter, (Vexmath::XY{5, 6}));
    EXPECT_EQ(viewport->GridSpacing, (Vexmath::XY{2, 2}));
    EXPECT_EQ(viewport->CircleZoomPercent, 100);
    EXPECT_EQ(viewport->Status, Entities::ViewportStatusFlags::CurrentlyAlwaysEnabled);
    EXPECT_EQ(viewport->StyleSheetName, std::optional<std::string>("plot.ctb"));
    EXPECT_TRUE(viewport->DisplayUcsIcon);
    std::shared_ptr<IO::Templates::CadTemplate> found;
    ASSERT_TRUE(builder->TryGetObjectTemplate(0x30, found));
    const auto cadTemplate = std::dynamic_pointer_cast<IO::Templates::CadViewportTemplate>(found);
    ASSERT_TRUE(cadTemplate);
    EXPECT_EQ(cadTemplate->FrozenLayerHandles.Values(), (std::vector<std::uint64_t>{0x31, 0x40}));
    EXPECT_EQ(cadTemplate->BoundaryHandle, 0x33u);
    EXPECT_EQ(cadTemplate->ViewportHeaderHandle, 0x55u);
    EXPECT_EQ(cadTemplate->NamedUcsHandle, 0u);

    builder->BuildDocument();
    EXPECT_EQ(viewport->Boundary, object<Entities::Line>(0x33));
    EXPECT_TRUE(viewport->FrozenLayers.empty());
    for (const char* message : {"Frozen layer 49 not found for viewport 48", "Frozen layer 64 not found for viewport 48"}) {
        EXPECT_NE(std::find(notices.begin(), notices.end(), Notice{NotificationType::Warning, message}), notices.end())
            << message;
    }
}

}  // namespace

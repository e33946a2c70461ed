/*
 * Checks the bytes the proxy graphics writer produces, partly against literal bytes and partly by
 * decoding them again with the reader. Most tests fill one record, wrap it with listOf and pass it
 * to write; onlyBody then cuts out the command body, or readBack decodes the whole block. The last
 * test sends a long list through writer, reader and writer again and compares the two blocks.
 * Writer and reader must be given the same version, because the encoding of some records depends
 * on it.
 */
#include <gtest/gtest.h>

#include "ProxyStreamBuilder.h"
#include "draftel/dxf/ProxyGraphics/ProxyGeometryReader.h"
#include "draftel/dxf/ProxyGraphics/ProxyGeometryWriter.h"
#include "draftel/io/UnicodeEncodings.h"

using namespace Draftel::Entities::ProxyGraphics;
using Draftel::ACadVersion;
using Draftel::IO::ProxyGraphics::ProxyGeometryList;
using Draftel::IO::ProxyGraphics::ProxyGeometryReader;
using Draftel::IO::ProxyGraphics::ProxyGeometryWriter;
using Vexmath::XYZ;
namespace ProxyGraphics = Draftel::Entities::ProxyGraphics;

namespace {

// The fold over the comma operator pushes the records in argument order, which the checks by index
// in the round trip test rely on. Records are taken by value, so the caller keeps its own object
// to compare with afterwards.
template <typename... T>
ProxyGeometryList listOf(T... records) {
    ProxyGeometryList list;
    (list.push_back(std::make_unique<T>(std::move(records))), ...);
    return list;
}

// The default version must stay equal to the one in readBack, since tests that name no version
// rely on the pair agreeing.
std::vector<std::uint8_t> write(const ProxyGeometryList& list, ACadVersion version = ACadVersion::AC1015) {
    return ProxyGeometryWriter::WriteGeometries(version, nullptr, list);
}

// Counts each notification and expects none, so a block that decodes only with a complaint also
// fails the test. The check does not stop the test, and the list is returned either way.
ProxyGeometryList readBack(const std::vector<std::uint8_t>& bytes, ACadVersion version = ACadVersion::AC1015) {
    int warnings = 0;
    auto list = ProxyGeometryReader(version, std::make_shared<Vexutil::Text::Utf8Encoding>(),
                                    [&](const void*, const Draftel::NotificationEventArgs&) { ++warnings; })
                    .ReadGeometries(bytes);
    EXPECT_EQ(warnings, 0);
    return list;
}

// The body bytes of the only command of a block: after the 8-byte header, the size and the type.
std::vector<std::uint8_t> onlyBody(const std::vector<std::uint8_t>& block) {
    // 8 bytes of block header plus 4 of command size and 4 of type give 16. With more than one
    // command the result would run on into the next one, so pass blocks of a single record.
    return std::vector<std::uint8_t>(block.begin() + 16, block.end());
}

TEST(ProxyWriter, FramesCommandsAsReadersExpect) {
    // An empty list still gives the 8-byte header, whose size counts itself, followed by a count
    // of zero.
    EXPECT_EQ(write({}), ProxyBytes().Int(8).Int(0).Data());
    EXPECT_EQ(write(listOf(ProxyPopClip())), ProxyBytes().Int(20).Int(1).Int(8).Int(28).Data());
}

// Reports the type Circle without being a ProxyCircle, so a writer that trusted GraphicsType() and
// cast the object accordingly would go wrong on it.
class ForeignPrimitive : public IProxyGeometry {
public:
    ProxyGraphics::GraphicsType GraphicsType() const override { return ProxyGraphics::GraphicsType::Circle; }
    std::unique_ptr<IProxyGeometry> Clone() const override { return std::make_unique<ForeignPrimitive>(); }
};

TEST(ProxyWriter, LeavesOutRecordsItDoesNotKnow) {
    ProxySubentMarker marker;
    marker.MarkerIndex = 3;
    ProxyGeometryList list = listOf(marker);
    // The foreign record goes in front, so the comparison also shows that the command count leaves
    // it out and that the record after it is still written.
    list.insert(list.begin(), std::make_unique<ForeignPrimitive>());
    EXPECT_EQ(write(list), write(listOf(marker)));
}

TEST(ProxyWriter, PadsStringsToFourBytes) {
    ProxyText text;
    // Four characters and the terminator make 5 bytes, which are padded to 8. A string that
    // already fills four bytes therefore grows by a whole group. The 96 bytes skipped below are
    // the fixed fields in front of the string.
    text.Text = "abcd";
    auto body = onlyBody(write(listOf(text)));
    EXPECT_EQ(std::vector<std::uint8_t>(body.begin() + 96, body.end()),
              (std::vector<std::uint8_t>{'a', 'b', 'c', 'd', 0, 0, 0, 0}));

    ProxyUnicodeText unicode;
    // Here the characters are UTF-16, low byte first: 4 bytes of text and a 2-byte terminator make
    // 6, again padded to 8.
    unicode.Text = "ab";
    body = onlyBody(write(listOf(unicode)));
    EXPECT_EQ(std::vector<std::uint8_t>(body.begin() + 96, body.end()), (std::vector<std::uint8_t>{'a', 0, 'b', 0, 0, 0, 0, 0}));
}

TEST(ProxyWriter, WritesTheRawFlagInverted) {
    for (bool raw : {true, false}) {
        // The three letters and their terminator fill exactly four bytes, so no padding shifts the
        // offset used below: 72 + 4 + 4 = 80. Another text length could move the flag.
        ProxyText2 text;
        text.Text = "abc";
        text.IsRaw = raw;
        const auto body = onlyBody(write(listOf(text)));
        // placement 72 bytes, "abc" + terminator 4 bytes, TextLength 4 bytes, then the raw field
        EXPECT_EQ(body[80], raw ? 0 : 1);
    }
}

TEST(ProxyWriter, TraitListsHaveExactlyTheirCount) {
    ProxyShell shell;
    shell.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    shell.Faces = {{0, 1, 2}, {0, 2}};  // 5 edges
    // The stream holds one value per edge or face, so the writer must fit each list to the
    // geometry. Three colours for five edges are filled up with zeros, while three marker ids for
    // two faces lose the last one. A list left empty comes back empty rather than as zeros, and
    // traits that were never set come back absent.
    shell.EdgeTraits.emplace().Colors() = {7, 8, 9};
    shell.FaceTraits.emplace().MakerIds() = {1, 2, 3};  // cut to 2 faces
    const auto geometries = readBack(write(listOf(shell)));
    ASSERT_EQ(geometries.size(), 1u);
    const auto& back = dynamic_cast<const ProxyShell&>(*geometries[0]);
    EXPECT_EQ(back.Faces, shell.Faces);
    ASSERT_TRUE(back.EdgeTraits);
    EXPECT_EQ(back.EdgeTraits->Colors(), (std::vector<std::int32_t>{7, 8, 9, 0, 0}));
    EXPECT_TRUE(back.EdgeTraits->LayerHandles().empty());
    ASSERT_TRUE(back.FaceTraits);
    EXPECT_EQ(back.FaceTraits->MakerIds(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_FALSE(back.VertexTraits);
}

TEST(ProxyWriter, EmptyTraitsComeBackAbsent) {
    ProxyMesh mesh;
    mesh.RowCount = 1;
    mesh.ColumnCount = 2;
    // The traits object exists but holds no list. The stream does not keep that difference, so a
    // caller cannot rely on an empty traits object surviving a round trip.
    mesh.EdgeTraits.emplace();
    const auto geometries = readBack(write(listOf(mesh)));
    const auto& back = dynamic_cast<const ProxyMesh&>(*geometries[0]);
    EXPECT_FALSE(back.EdgeTraits);
    EXPECT_EQ(back.Vertices, (std::vector<XYZ>{{0, 0, 0}, {0, 0, 0}}));  // missing points are written as zeros
}

TEST(ProxyWriter, TrueColourBytesFollowTheMethod) {
    struct Case {
        ProxyColorMethod method;
        Draftel::Color color;
        std::vector<std::uint8_t> bytes;
    };
    // The method is in the last byte and decides what the first three mean. ByColor stores red,
    // green and blue; ByACI stores an index in the first byte, so colour 5 gives 5, 0, 0. A true
    // colour under ByACI has no index of its own and gives 255, and ByLayer drops the colour
    // altogether.
    const std::vector<Case> cases = {
        {ProxyColorMethod::ByColor, Draftel::Color(10, 20, 30), {10, 20, 30, 0xC2}},
        {ProxyColorMethod::ByACI, Draftel::Color(std::int16_t{5}), {5, 0, 0, 0xC3}},
        {ProxyColorMethod::ByACI, Draftel::Color(1, 2, 3), {255, 0, 0, 0xC3}},
        {ProxyColorMethod::ByLayer, Draftel::Color(1, 2, 3), {0, 0, 0, 0xC0}},
    };
    for (const Case& c : cases) {
        ProxySubentTrueColor color;
        color.ColorMethod = c.method;
        color.Color = c.color;
        EXPECT_EQ(onlyBody(write(listOf(color))), c.bytes);
    }
}

TEST(ProxyWriter, LightweightPolylineLocationsTravelAsRawThenDefaulted) {
    ProxyLwPolyine record;
    record.Entity = std::make_shared<Draftel::Entities::LwPolyline>();
    record.Entity->Vertices = {LwVertex(0, 0), LwVertex(10, 0)};
    record.Unknown3 = 9;
    // The versions cover both ways of storing vertex locations, so the write and the read must use
    // the same one. With different versions the bits of the second vertex would be taken apart
    // wrongly.
    for (ACadVersion version : {ACadVersion::AC1014, ACadVersion::AC1015, ACadVersion::AC1027}) {
        const auto geometries = readBack(write(listOf(record), version), version);
        ASSERT_EQ(geometries.size(), 1u);
        const auto& back = dynamic_cast<const ProxyLwPolyine&>(*geometries[0]);
        ASSERT_TRUE(back.Entity);
        ASSERT_EQ(back.Entity->Vertices.size(), 2u);
        EXPECT_EQ(back.Entity->Vertices[1].Location, Vexmath::XY(10, 0));
        EXPECT_EQ(back.Unknown3, 9);
    }
    // BS 0 (2 bits), BL 2 (10 bits), 2RD (128 bits), 2DD against (0, 0): x 2+64 bits, y defaulted 2 bits.
    EXPECT_EQ(write(listOf(record), ACadVersion::AC1015).size(), 8u + 8 + 4 + 26 + 3);
    // Lightweight polylines came with AC1014, so for an earlier version the writer has to throw
    // instead of leaving the record out silently.
    EXPECT_THROW(write(listOf(record), ACadVersion::AC1009), Draftel::Exception);
}

// One primitive of every kind, with values in every field: what the reader decodes, written again,
// gives the same bytes, and the fields come back.
TEST(ProxyWriter, EveryKindRoundTripsThroughTheReader) {
    ProxyExtents extents;
    extents.Max = {1, 2, 3};
    ProxyCircle circle;
    circle.Radius = 2;
    ProxyCirclePt3 circle3;
    circle3.Point3 = {3, 0, 0};
    ProxyCircularArc arc;
    arc.SweepAngle = -1.5;
    arc.ArcType = 2;
    ProxyCircularArc3Pt arc3;
    arc3.ArcType = 1;
    ProxyPolyline polyline;
    polyline.Points = {{0, 0, 0}, {1, 1, 0}};
    ProxyPolygon polygon;
    polygon.Points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    ProxyMesh mesh;
    mesh.RowCount = 2;
    mesh.ColumnCount = 2;
    // The mesh has its four points and the trait lists their full counts, so what comes back can
    // be compared without filled-in zeros.
    mesh.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    mesh.VertexTraits.emplace().Orientation = 1;
    mesh.VertexTraits->Normals = std::vector<XYZ>(4, XYZ(0, 0, 1));
    mesh.FaceTraits.emplace().Normals() = {{0, 0, 1}};
    ProxyShell shell;
    shell.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    shell.Faces = {{0, 1, 2}};
    shell.EdgeTraits.emplace().LineTypeHandles() = {1, 2, 3};
    ProxyText text;
    // The %%c control code has to travel as plain characters; neither side may turn it into a
    // diameter sign.
    text.Text = "%%c20";
    text.Height = 2.5;
    ProxyText2 text2;
    text2.Text = "ab";
    text2.FontFilename = "txt";
    text2.BigFontFilename = "big";
    text2.IsUnderlined = true;
    ProxyXLine xline;
    xline.Point2 = {1, 0, 0};
    ProxyRay ray;
    ray.Point2 = {0, 1, 0};
    ProxySubentColor color;
    color.ColorIndex = 3;
    ProxySubentLayer layer;
    layer.LayerIndex = 4;
    ProxySubentLineType lineType;
    // Above the range of a signed 32-bit integer, so a conversion that clamps or rejects such
    // values would show.
    lineType.LineTypeIndex = 0xFFFFFFF0u;
    ProxySubentMarker marker;
    marker.MarkerIndex = 5;
    ProxySubentFillon fill;
    fill.IsOn = true;
    ProxySubentTrueColor trueColor;
    trueColor.ColorMethod = ProxyColorMethod::ByColor;
    trueColor.Color = Draftel::Color(1, 2, 3);
    ProxySubentLineWeight lineWeight;
    lineWeight.LineWeight = Draftel::LineWeightType::ByLayer;
    ProxySubentLineTypeScale scale;
    scale.LineTypeScale = 0.5;
    ProxySubentThickness thickness;
    thickness.Thickness = 1.25;
    ProxySubentPlotStyleName plotStyle;
    plotStyle.Type = ProxyPlotStyleType::DictDefault;
    ProxyPushClip clip;
    clip.ClipBoundary = {{0, 0}, {1, 1}};
    clip.BackClipOn = true;
    ProxyPushModelTransform push;
    push.TransformationMatrix = Vexmath::Matrix4::Identity;
    ProxyPushModelTransform2 push2;
    // A single element off the diagonal shows a matrix transposed on one side only: the 4 would
    // then turn up in M23.
    push2.TransformationMatrix.M32 = 4;
    ProxyPolylineWithNormal withNormal;
    withNormal.Points = {{0, 0, 0}, {0, 0, 1}};
    withNormal.Normal = {1, 0, 0};
    ProxyLwPolyine lw;
    lw.Entity = std::make_shared<Draftel::Entities::LwPolyline>();
    // One vertex with its optional values and one without, so the per-vertex lists of the entity
    // are written and the defaults are still read back correctly.
    lw.Entity->Vertices = {LwVertex(0, 0, 1, 0.5, 0.5, 3), LwVertex(5, 5)};
    lw.Entity->Flags = Draftel::Entities::LwPolylineFlags::Closed;
    lw.Entity->Elevation = 7;
    ProxySubEntityMaterial material;
    material.MaterialHandle = 0x1234;
    ProxySubEntityMapper mapper;
    mapper.VTiling = 9;
    ProxyUnicodeText unicode;
    unicode.Text = "\u00B1" "0.1";
    ProxyUnicodeText2 unicode2;
    // A character outside Latin-1 that needs both bytes of a UTF-16 unit, so an encoding that
    // keeps only the low byte would lose it.
    unicode2.Text = "\u4E2D";
    unicode2.FontDescriptor.emplace().Typeface = "SimSun";
    unicode2.FontDescriptor->IsItalic = true;

    // The checks below pick records by their position here, for example text at 9 and lw at 29.
    // Add new records at the end, since one put in the middle shifts those positions and the
    // reference casts then throw std::bad_cast.
    const ProxyGeometryList list = listOf(
        extents, circle, circle3, arc, arc3, polyline, polygon, mesh, shell, text, text2, xline, ray, color, layer, lineType,
        marker, fill, trueColor, lineWeight, scale, thickness, plotStyle, clip, ProxyPopClip(), push, push2,
        ProxyPopModelTransform(), withNormal, lw, material, mapper, unicode, ProxyUnknown37(), unicode2);
    const auto bytes = write(list);
    const ProxyGeometryList back = readBack(bytes);
    // Must stop the test on a mismatch, because the loop and the checks after it index both lists.
    ASSERT_EQ(back.size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(back[i]->GraphicsType(), list[i]->GraphicsType()) << i;
    // Equal bytes cover the fields that are not checked by name. They cannot reveal a field the
    // writer ignores, since it would be missing from both blocks; the checks by name below catch
    // that for the fields they cover.
    EXPECT_EQ(write(back), bytes);

    EXPECT_EQ(dynamic_cast<const ProxyText&>(*back[9]).Text, "%%c20");
    EXPECT_EQ(dynamic_cast<const ProxyText2&>(*back[10]).BigFontFilename, "big");
    EXPECT_TRUE(dynamic_cast<const ProxyText2&>(*back[10]).IsUnderlined);
    EXPECT_EQ(dynamic_cast<const ProxySubentTrueColor&>(*back[18]).Color, Draftel::Color(1, 2, 3));
    EXPECT_EQ(dynamic_cast<const ProxySubentLineWeight&>(*back[19]).LineWeight, Draftel::LineWeightType::ByLayer);
    EXPECT_EQ(dynamic_cast<const ProxyPushModelTransform2&>(*back[26]).TransformationMatrix.M32, 4);
    const auto& lwBack = *dynamic_cast<const ProxyLwPolyine&>(*back[29]).Entity;
    EXPECT_TRUE(lwBack.IsClosed());
    EXPECT_EQ(lwBack.Elevation, 7);
    EXPECT_EQ(lwBack.Vertices[0].Id, 3);
    EXPECT_EQ(lwBack.Vertices[0].StartWidth, 0.5);
    EXPECT_EQ(lwBack.Vertices[1].Location, Vexmath::XY(5, 5));
    EXPECT_EQ(dynamic_cast<const ProxySubEntityMaterial&>(*back[30]).MaterialHandle, 0x1234u);
    EXPECT_EQ(dynamic_cast<const ProxyUnicodeText&>(*back[32]).Text, "\u00B1" "0.1");
    const auto& u2 = dynamic_cast<const ProxyUnicodeText2&>(*back[34]);
    EXPECT_EQ(u2.Text, "\u4E2D");
    EXPECT_EQ(u2.FontDescriptor->Typeface, "SimSun");
    EXPECT_TRUE(u2.FontDescriptor->IsItalic);
}

}  // namespace

/*
 * Decodes one sample of each listed command type and compares the resulting record field by field.
 * A table pairs a function that builds the body with a function that checks the record, and one
 * parameterised test runs each entry between two markers. Helpers write the pieces that several
 * bodies share: matrices, the text style block and padded UTF-16 strings. Adding a command type
 * means adding a table entry; the framing and the neighbour checks then apply to it without
 * further code.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "ProxyStreamBuilder.h"
#include "draftel/dxf/ProxyGraphics/ProxyGeometryReader.h"

using namespace Draftel::Entities::ProxyGraphics;
using Draftel::ACadVersion;
using Draftel::IO::ProxyGraphics::ProxyGeometryList;
using Draftel::IO::ProxyGraphics::ProxyGeometryReader;
using Vexmath::XYZ;

namespace {

// No warning handler is passed, so a body the reader drops shows up here just as a missing
// geometry. The test therefore has to check the number of results before it indexes them.
ProxyGeometryList readStream(const std::vector<std::uint8_t>& bytes, ACadVersion version = ACadVersion::AC1015) {
    return ProxyGeometryReader(version, nullptr).ReadGeometries(bytes);
}

// Throws instead of returning null, so a check can use the result directly; gtest reports the
// exception as a failure of that one case. The reference points into the geometry passed in and is
// valid as long as that lives.
template <typename T>
const T& as(const IProxyGeometry& geometry) {
    const auto* record = dynamic_cast<const T*>(&geometry);
    if (!record) throw std::runtime_error("primitive of an unexpected record type");
    return *record;
}

// All 16 cells differ, so a transposed or shifted matrix cannot compare equal.
Vexmath::Matrix4 countingMatrix(double start) {
    Vexmath::Matrix4 matrix;
    for (int i = 0; i < 16; ++i) matrix[i] = start + i;
    return matrix;
}

// The text-2 style block: length 7, raw 0, metrics 2.5 / 0.8 / 0.1, tracking 1.5, then five flags.
ProxyBytes& text2Style(ProxyBytes& body) {
    // The raw value 0 is read as IsRaw true. The length 7 is deliberately unlike the strings it is
    // used with, "abcd" and "ab", which shows that the field is kept as stored and not used to
    // measure the text. The fourth flag is 2 to show that it does not count as true.
    return body.Int(7).Int(0).Double(2.5).Double(0.8).Double(0.1).Double(1.5).Int(1).Int(0).Int(1).Int(2).Int(1);
}

// Writes the units low byte first, then a 2-byte terminator, then padding to a multiple of 4. An
// even number of units needs two more bytes: "ab" takes 4 + 2 + 2 = 8. An odd number needs none:
// "Arial" takes 10 + 2 = 12.
ProxyBytes& utf16(ProxyBytes& body, const std::u16string& text) {
    for (char16_t unit : text) body.Byte(static_cast<std::uint8_t>(unit & 0xFF)).Byte(static_cast<std::uint8_t>(unit >> 8));
    body.Byte(0).Byte(0);
    if (text.size() % 2 == 0) body.Byte(0).Byte(0);
    return body;
}

struct RecordCase {
    // Becomes part of the gtest test name, so it must be unique in the table and consist of
    // letters and digits.
    std::string name;
    GraphicsType type;
    // A function, so that the body is built when its test runs and not while the table is being
    // set up.
    std::function<ProxyBytes()> body;
    std::function<void(const IProxyGeometry&)> check;
};

// The table is a local static, built on the first call. The suite below asks for it during test
// registration, and this way it does not depend on the order in which globals are initialised.
const std::vector<RecordCase>& recordCases() {
    // Some entries pin down conversions. A polyline count of -4 gives an empty polyline, not a
    // dropped command. A line type of -1 becomes 0xFFFFFFFF, while a colour index of -7 keeps its
    // sign. Fill is on for 1 and off for 2. A line weight uses its low 16 bits as a signed number:
    // 65541 gives 5, and 0xFFFE gives -2, which is ByBlock. A material handle of -2 is
    // sign-extended to 64 bits, and the integer after it is left unread.
    static const std::vector<RecordCase> cases = {
        {"Extents", GraphicsType::Extents, [] { return ProxyBytes().Point(1, 2, 3).Point(4, 5, 6); },
         [](const IProxyGeometry& g) {
             EXPECT_EQ(as<ProxyExtents>(g).Min, XYZ(1, 2, 3));
             EXPECT_EQ(as<ProxyExtents>(g).Max, XYZ(4, 5, 6));
         }},
        {"Circle", GraphicsType::Circle, [] { return ProxyBytes().Point(1, 2, 0).Double(5).Point(0, 0, -1); },
         [](const IProxyGeometry& g) {
             const auto& c = as<ProxyCircle>(g);
             EXPECT_EQ(c.Center, XYZ(1, 2, 0));
             EXPECT_EQ(c.Radius, 5);
             // The normal comes after the radius in the body and points down here, so a default of
             // (0, 0, 1) would not pass.
             EXPECT_EQ(c.GetNormal(), XYZ(0, 0, -1));
         }},
        {"CirclePt3", GraphicsType::CirclePt3, [] { return ProxyBytes().Point(1, 0, 0).Point(0, 1, 0).Point(-1, 0, 0); },
         [](const IProxyGeometry& g) {
             const auto& c = as<ProxyCirclePt3>(g);
             EXPECT_EQ(c.Point1, XYZ(1, 0, 0));
             EXPECT_EQ(c.Point2, XYZ(0, 1, 0));
             EXPECT_EQ(c.Point3, XYZ(-1, 0, 0));
         }},
        {"CircularArc", GraphicsType::CircularArc,
         [] { return ProxyBytes().Point(1, 1, 0).Double(2).Point(0, 0, 1).Point(1, 0, 0).Double(-1.5).Int(3); },
         [](const IProxyGeometry& g) {
             const auto& a = as<ProxyCircularArc>(g);
             EXPECT_EQ(a.Center, XYZ(1, 1, 0));
             EXPECT_EQ(a.Radius, 2);
             EXPECT_EQ(a.StartVectorDirection, XYZ(1, 0, 0));
             // The sweep keeps its sign; it is not turned into a positive angle.
             EXPECT_EQ(a.SweepAngle, -1.5);
             EXPECT_EQ(a.ArcType, 3);
         }},
        {"CircularArc3Pt", GraphicsType::CircularArc3Pt,
         [] { return ProxyBytes().Point(1, 0, 0).Point(0, 1, 0).Point(-1, 0, 0).Int(-2); },
         [](const IProxyGeometry& g) {
             const auto& a = as<ProxyCircularArc3Pt>(g);
             EXPECT_EQ(a.Point2, XYZ(0, 1, 0));
             EXPECT_EQ(a.Point3, XYZ(-1, 0, 0));
             // The arc type is passed through as a signed number without a range check, hence the
             // odd value.
             EXPECT_EQ(a.ArcType, -2);
         }},
        {"Polyline", GraphicsType::Polyline, [] { return ProxyBytes().Int(2).Point(0, 0, 0).Point(10, 5, 0); },
         [](const IProxyGeometry& g) {
             // The type is compared as well because ProxyPolylineWithNormal derives from
             // ProxyPolyline, so the cast in the next line would accept either.
             EXPECT_EQ(g.GraphicsType(), GraphicsType::Polyline);
             EXPECT_EQ(as<ProxyPolyline>(g).Points, (std::vector<XYZ>{{0, 0, 0}, {10, 5, 0}}));
         }},
        {"PolylineWithNegativeCount", GraphicsType::Polyline, [] { return ProxyBytes().Int(-4); },
         [](const IProxyGeometry& g) { EXPECT_TRUE(as<ProxyPolyline>(g).Points.empty()); }},
        {"Polygon", GraphicsType::Polygon, [] { return ProxyBytes().Int(3).Point(0, 0, 0).Point(1, 0, 0).Point(0, 1, 0); },
         [](const IProxyGeometry& g) { EXPECT_EQ(as<ProxyPolygon>(g).Points.size(), 3u); }},
        {"Text", GraphicsType::Text,
         [] { return ProxyBytes().Point(1, 2, 0).Point(0, 0, 1).Point(1, 0, 0).Double(2.5).Double(1).Double(0).Raw("abc").Byte(0); },
         [](const IProxyGeometry& g) {
             const auto& t = as<ProxyText>(g);
             EXPECT_EQ(t.Text, "abc");
             EXPECT_EQ(t.StartPoint, XYZ(1, 2, 0));
             EXPECT_EQ(t.Height, 2.5);
         }},
        {"Text2PaddedString", GraphicsType::Text2,
         [] {
             ProxyBytes body;
             // "abcd" and its terminator take 5 bytes and are padded to 8; without the three extra
             // zeros the length field of the style block would be read from the wrong place.
             body.Point(1, 2, 0).Point(0, 0, 1).Point(1, 0, 0).Raw("abcd").Byte(0).Byte(0).Byte(0).Byte(0);
             // Both font names end on a multiple of 4 with their terminator, at 8 and 4 bytes, and
             // so need no padding.
             text2Style(body).Raw("txt.shx").Byte(0).Raw("big").Byte(0);
             return body;
         },
         [](const IProxyGeometry& g) {
             const auto& t = as<ProxyText2>(g);
             EXPECT_EQ(t.Text, "abcd");
             EXPECT_EQ(t.TextLength, 7);
             EXPECT_TRUE(t.IsRaw);
             EXPECT_EQ(t.Height, 2.5);
             EXPECT_EQ(t.WidthFactor, 0.8);
             EXPECT_EQ(t.ObliqueAngle, 0.1);
             EXPECT_EQ(t.TrackingPercentage, 1.5);
             EXPECT_TRUE(t.IsBackwards);
             EXPECT_FALSE(t.IsUpsideDown);
             EXPECT_TRUE(t.IsVertical);
             EXPECT_FALSE(t.IsUnderlined);  // only 1 counts as true
             EXPECT_TRUE(t.IsOverlined);
             EXPECT_EQ(t.FontFilename, "txt.shx");
             EXPECT_EQ(t.BigFontFilename, "big");
         }},
        {"XLine", GraphicsType::XLine, [] { return ProxyBytes().Point(0, 0, 0).Point(1, 1, 0); },
         [](const IProxyGeometry& g) { EXPECT_EQ(as<ProxyXLine>(g).Point2, XYZ(1, 1, 0)); }},
        {"Ray", GraphicsType::Ray, [] { return ProxyBytes().Point(3, 0, 0).Point(4, 1, 0); },
         [](const IProxyGeometry& g) {
             // The body has the same shape as that of XLine, two points, so the command type alone
             // tells the two records apart.
             EXPECT_EQ(as<ProxyRay>(g).ConstructionLinePoint, XYZ(3, 0, 0));
             EXPECT_EQ(as<ProxyRay>(g).Point2, XYZ(4, 1, 0));
         }},
        {"SubentColor", GraphicsType::SubentColor, [] { return ProxyBytes().Int(-7); },
         [](const IProxyGeometry& g) { EXPECT_EQ(as<ProxySubentColor>(g).ColorIndex, -7); }},
        {"SubentLayer", GraphicsType::SubentLayer, [] { return ProxyBytes().Int(12); },
         [](const IProxyGeometry& g) { EXPECT_EQ(as<ProxySubentLayer>(g).LayerIndex, 12); }},
        {"SubentLineType", GraphicsType::SubentLineType, [] { return ProxyBytes().Int(-1); },
         [](const IProxyGeometry& g) { EXPECT_EQ(as<ProxySubentLineType>(g).LineTypeIndex, 0xFFFFFFFFu); }},
        {"SubentMarker", GraphicsType::SubentMarker, [] { return ProxyBytes().Int(99); },
         [](const IProxyGeometry& g) { EXPECT_EQ(as<ProxySubentMarker>(g).MarkerIndex, 99); }},
        {"SubentFillonOn", GraphicsType::SubentFillon, [] { return ProxyBytes().Int(1); },
         [](const IProxyGeometry& g) { EXPECT_TRUE(as<ProxySubentFillon>(g).IsOn); }},
        {"SubentFillonTwoIsOff", GraphicsType::SubentFillon, [] { return ProxyBytes().Int(2); },
         [](const IProxyGeometry& g) { EXPECT_FALSE(as<ProxySubentFillon>(g).IsOn); }},
        {"TrueColorByColor", GraphicsType::SubentTrueColor, [] { return ProxyBytes().Byte(10).Byte(20).Byte(30).Byte(0xC2); },
         [](const IProxyGeometry& g) {
             // The fourth byte is the method and decides what the first three mean. 0xC2 takes
             // them as red, green and blue, 0xC0 ignores them and gives by layer, 0xC3 takes the
             // first one, 200, as a colour index, and 0xC5 gives index 7 whatever they hold.
             const auto& c = as<ProxySubentTrueColor>(g);
             EXPECT_EQ(c.ColorMethod, ProxyColorMethod::ByColor);
             EXPECT_EQ(c.Color, Draftel::Color(10, 20, 30));
             // Red is the lowest byte: 10 + 5120 + 1966080 = 1971210.
             EXPECT_EQ(c.Color.TrueColor(), 10u + 20u * 256 + 30u * 65536);
         }},
        {"TrueColorByLayer", GraphicsType::SubentTrueColor, [] { return ProxyBytes().Byte(1).Byte(2).Byte(3).Byte(0xC0); },
         [](const IProxyGeometry& g) { EXPECT_TRUE(as<ProxySubentTrueColor>(g).Color.IsByLayer()); }},
        {"TrueColorByACI", GraphicsType::SubentTrueColor, [] { return ProxyBytes().Byte(200).Byte(2).Byte(3).Byte(0xC3); },
         [](const IProxyGeometry& g) { EXPECT_EQ(as<ProxySubentTrueColor>(g).Color, Draftel::Color(std::int16_t{200})); }},
        {"TrueColorForeground", GraphicsType::SubentTrueColor, [] { return ProxyBytes().Byte(1).Byte(2).Byte(3).Byte(0xC5); },
         [](const IProxyGeometry& g) { EXPECT_EQ(as<ProxySubentTrueColor>(g).Color, Draftel::Color(std::int16_t{7})); }},
        {"TrueColorUnknownMethodKeptAndByBlock", GraphicsType::SubentTrueColor,
         [] { return ProxyBytes().Byte(1).Byte(2).Byte(3).Byte(0xC4); },
         [](const IProxyGeometry& g) {
             // The method byte is kept as it was read, even where the colour itself falls back to
             // by block, so both are checked.
             const auto& c = as<ProxySubentTrueColor>(g);
             EXPECT_EQ(static_cast<int>(c.ColorMethod), 0xC4);
             EXPECT_TRUE(c.Color.IsByBlock());
         }},
        {"LineWeightLow16Bits", GraphicsType::SubentLineWeight, [] { return ProxyBytes().Int(5 + 65536); },
         [](const IProxyGeometry& g) { EXPECT_EQ(as<ProxySubentLineWeight>(g).LineWeight, Draftel::LineWeightType::W5); }},
        {"LineWeightNegative", GraphicsType::SubentLineWeight, [] { return ProxyBytes().Int(0xFFFE); },
         [](const IProxyGeometry& g) { EXPECT_EQ(as<ProxySubentLineWeight>(g).LineWeight, Draftel::LineWeightType::ByBlock); }},
        {"LineTypeScale", GraphicsType::SubentLineTypeScale, [] { return ProxyBytes().Double(0.25); },
         [](const IProxyGeometry& g) { EXPECT_EQ(as<ProxySubentLineTypeScale>(g).LineTypeScale, 0.25); }},
        {"Thickness", GraphicsType::SubentThickness, [] { return ProxyBytes().Double(3.5); },
         [](const IProxyGeometry& g) { EXPECT_EQ(as<ProxySubentThickness>(g).Thickness, 3.5); }},
        {"PlotStyleName", GraphicsType::SubentPlotStyleName, [] { return ProxyBytes().Int(3).Int(42); },
         [](const IProxyGeometry& g) {
             // The 3 selects the plot style type that refers to a style by id, and the 42 is that
             // reference.
             EXPECT_EQ(as<ProxySubentPlotStyleName>(g).Type, ProxyPlotStyleType::PlotstyleById);
             EXPECT_EQ(as<ProxySubentPlotStyleName>(g).PlotStyleIndex, 42);
         }},
        {"PushClip", GraphicsType::PushClip,
         [] {
             // The count of 2 stands for 2D points, so four doubles follow it. Then come the two
             // matrices, the front and back flags, the front and back distances, and last the flag
             // for drawing the boundary.
             return ProxyBytes()
                 .Point(0, 0, 1).Point(5, 6, 7).Int(2).Double(1).Double(2).Double(3).Double(4)
                 .Matrix(countingMatrix(0)).Matrix(countingMatrix(100)).Int(2).Int(0).Double(1.5).Double(-1.5).Int(-1);
         },
         [](const IProxyGeometry& g) {
             const auto& c = as<ProxyPushClip>(g);
             EXPECT_EQ(c.ClipBoundaryOrigin, XYZ(5, 6, 7));
             EXPECT_EQ(c.ClipBoundary, (std::vector<Vexmath::XY>{{1, 2}, {3, 4}}));
             EXPECT_EQ(c.ClipBoundaryTransformMatrix, countingMatrix(0));
             // The second matrix starts at 100, so M01, its second cell, is 101; a value of 1
             // would mean that the two matrices were swapped.
             EXPECT_EQ(c.InverseBlockTransformMatrix.M01, 101);  // matrices travel M00, M01, ... M33
             // These flags are true for other values than 1: the body has 2 here and -1 for
             // DrawBoundary. The text style flags and the fill flag differ, as there a 2 reads as
             // false.
             EXPECT_TRUE(c.FrontClipOn);
             EXPECT_FALSE(c.BackClipOn);
             EXPECT_EQ(c.FrontClip, 1.5);
             EXPECT_EQ(c.BackClip, -1.5);
             EXPECT_TRUE(c.DrawBoundary);
         }},
        {"PopClip", GraphicsType::PopClip, [] { return ProxyBytes(); },
         [](const IProxyGeometry& g) { EXPECT_EQ(g.GraphicsType(), GraphicsType::PopClip); }},
        {"PushModelTransform", GraphicsType::PushModelTransform, [] { return ProxyBytes().Matrix(countingMatrix(1)); },
         [](const IProxyGeometry& g) {
             const auto& m = as<ProxyPushModelTransform>(g).TransformationMatrix;
             EXPECT_EQ(m, countingMatrix(1));
             // M10 is the fifth cell in row order, 1 + 4 = 5; read column by column it would be 2.
             EXPECT_EQ(m.M10, 5);
         }},
        {"PushModelTransform2", GraphicsType::PushModelTransform2, [] { return ProxyBytes().Matrix(countingMatrix(2)); },
         [](const IProxyGeometry& g) { EXPECT_EQ(as<ProxyPushModelTransform2>(g).TransformationMatrix, countingMatrix(2)); }},
        {"PopModelTransform", GraphicsType::PopModelTransform, [] { return ProxyBytes(); },
         [](const IProxyGeometry& g) { EXPECT_EQ(g.GraphicsType(), GraphicsType::PopModelTransform); }},
        {"PolylineWithNormal", GraphicsType::PolylineWithNormal,
         [] { return ProxyBytes().Int(2).Point(0, 0, 0).Point(1, 0, 0).Point(0, 1, 0); },
         [](const IProxyGeometry& g) {
             const auto& p = as<ProxyPolylineWithNormal>(g);
             // The count does not include the normal, which follows the points as a third triple.
             // Taking it for a point would give size 3.
             EXPECT_EQ(p.Points.size(), 2u);
             EXPECT_EQ(p.GetNormal(), XYZ(0, 1, 0));
             // Code that handles a plain polyline by casting will also receive this record, so the
             // base class is part of what callers may rely on.
             EXPECT_NE(dynamic_cast<const ProxyPolyline*>(&g), nullptr);
         }},
        {"SubEntityMaterialSignExtended", GraphicsType::SubEntityMaterial, [] { return ProxyBytes().Int(-2).Int(77); },
         [](const IProxyGeometry& g) { EXPECT_EQ(as<ProxySubEntityMaterial>(g).MaterialHandle, 0xFFFFFFFFFFFFFFFEull); }},
        {"SubEntityMapper", GraphicsType::SubEntityMapper, [] { return ProxyBytes().Int(1).Int(2).Int(3).Int(4).Int(5).Int(6).Int(7); },
         [](const IProxyGeometry& g) {
             // Seven consecutive integers with distinct values, so two fields read in the wrong
             // order cannot go unnoticed.
             const auto& m = as<ProxySubEntityMapper>(g);
             EXPECT_EQ(m.DummyValue1, 1);
             EXPECT_EQ(m.DummyValue2, 2);
             EXPECT_EQ(m.Projection, 3);
             EXPECT_EQ(m.UTiling, 4);
             EXPECT_EQ(m.VTiling, 5);
             EXPECT_EQ(m.AutoTransform, 6);
             EXPECT_EQ(m.DummyValue3, 7);
         }},
        {"UnicodeText", GraphicsType::UnicodeText,
         [] {
             ProxyBytes body;
             body.Point(0, 0, 0).Point(0, 0, 1).Point(1, 0, 0).Double(3).Double(1).Double(0);
             // Three units plus the terminator make 8 bytes, so this string has no padding.
             return utf16(body, u"\u2205" u"20");
         },
         [](const IProxyGeometry& g) { EXPECT_EQ(as<ProxyUnicodeText>(g).Text, "\u2205" "20"); }},
        {"Unknown37", GraphicsType::Unknown37, [] { return ProxyBytes(); },
         [](const IProxyGeometry& g) { EXPECT_EQ(g.GraphicsType(), GraphicsType::Unknown37); }},
        {"UnicodeText2", GraphicsType::UnicodeText2,
         [] {
             ProxyBytes body;
             body.Point(1, 1, 0).Point(0, 0, 1).Point(0, 1, 0);
             utf16(body, u"ab");
             // The four integers after the style block are the font descriptor: bold, italic,
             // character set, and pitch and family. The last two have a bit set above the low byte
             // to test the narrowing.
             text2Style(body).Int(1).Int(0).Int(0x186).Int(0x122);
             // Typeface, font file and big font have 5, 9 and 7 units, all odd, so none is padded.
             // The padded case in this body is the text "ab".
             utf16(body, u"Arial");
             utf16(body, u"arial.ttf");
             return utf16(body, u"bigfont");
         },
         [](const IProxyGeometry& g) {
             const auto& t = as<ProxyUnicodeText2>(g);
             EXPECT_EQ(t.Text, "ab");
             EXPECT_EQ(t.TextLength, 7);
             EXPECT_EQ(t.TrackingPercentage, 1.5);
             // The descriptor is optional and is dereferenced below. Inside this lambda a failed
             // ASSERT leaves the lambda only, not the test that called it.
             ASSERT_TRUE(t.FontDescriptor.has_value());
             EXPECT_TRUE(t.FontDescriptor->IsBold);
             EXPECT_FALSE(t.FontDescriptor->IsItalic);
             // Only the low byte is kept: 0x186 becomes 0x86, and 0x122 becomes 0x22 for the field
             // after it.
             EXPECT_EQ(t.FontDescriptor->Charset, 0x86);
             EXPECT_EQ(t.FontDescriptor->PitchAndFamily, 0x22);
             EXPECT_EQ(t.FontDescriptor->Typeface, "Arial");
             EXPECT_EQ(t.FontDescriptor->FontFilename, "arial.ttf");
             EXPECT_EQ(t.BigFontFilename, "bigfont");
         }},
    };
    return cases;
}

class ProxyRecordDecoding : public testing::TestWithParam<RecordCase> {};

// Each record is framed between two markers, so a body decoded from the wrong bytes or a command
// that swallows its neighbour shows up as a missing or wrong marker.
TEST_P(ProxyRecordDecoding, DecodesTheRecordBetweenItsNeighbours) {
    const RecordCase& c = GetParam();
    const auto bytes = ProxyStream()
                           .Command(static_cast<std::int32_t>(GraphicsType::SubentMarker), ProxyBytes().Int(-100))
                           .Command(static_cast<std::int32_t>(c.type), c.body())
                           .Command(static_cast<std::int32_t>(GraphicsType::SubentMarker), ProxyBytes().Int(-200))
                           .Bytes();
    const ProxyGeometryList geometries = readStream(bytes);
    // Stops here if a command was dropped or an extra one appeared, since all three positions are
    // indexed below.
    ASSERT_EQ(geometries.size(), 3u);
    EXPECT_EQ(as<ProxySubentMarker>(*geometries[0]).MarkerIndex, -100);
    // Compared before the entry's own check runs, so a wrong type is reported as such in addition
    // to the exception thrown by the cast.
    EXPECT_EQ(geometries[1]->GraphicsType(), c.type);
    c.check(*geometries[1]);
    EXPECT_EQ(as<ProxySubentMarker>(*geometries[2]).MarkerIndex, -200);
}

// Runs the test once per table entry and names each run after it, so a failure shows the record
// type and not just an index.
INSTANTIATE_TEST_SUITE_P(EveryRecordType, ProxyRecordDecoding, testing::ValuesIn(recordCases()),
                         [](const testing::TestParamInfo<RecordCase>& info) { return info.param.name; });

}  // namespace

/*
 * Turns a list of primitives into one proxy-graphics block. Each primitive is first encoded into a
 * chunk of its own, type then body, by a switch on its reported type that hands it to a matching
 * writer. The block is assembled after that, because its header needs the number of chunks and
 * their total size. Null entries and records without a body writer produce no chunk, so they are
 * absent from the count as well.
 */
#include "draftel/dxf/ProxyGraphics/ProxyGeometryWriter.h"

#include <optional>

#include "ProxyCommandEncoding.h"
#include "draftel/io/UnicodeEncodings.h"

namespace Draftel::IO::ProxyGraphics {

using namespace Draftel::Entities::ProxyGraphics;

namespace {

// Carries the two settings that some bodies depend on: the code-page texts use the encoding, and
// the lightweight polyline uses both.
struct EncodingContext {
    ACadVersion Version;
    Vexutil::Text::EncodingPtr Encoding;
};

// The count goes first because the points have no end mark; an empty list is written as a single
// zero.
void writePoints(ProxyByteWriter& out, const std::vector<Vexmath::XYZ>& points) {
    out.Int(static_cast<std::int32_t>(points.size()));
    for (const Vexmath::XYZ& point : points) out.Point(point);
}

// A colour always takes four bytes, three for the value and the last for the method. An indexed
// colour 7 gives 7, 0, 0 and then the method; a method other than ByColor and ByACI leaves the
// first three at zero.
void writeTrueColor(ProxyByteWriter& out, const ProxySubentTrueColor& color) {
    std::uint8_t first = 0, second = 0, third = 0;
    if (color.ColorMethod == ProxyColorMethod::ByColor) {
        first = color.Color.R();
        second = color.Color.G();
        third = color.Color.B();
    } else if (color.ColorMethod == ProxyColorMethod::ByACI) {
        first = static_cast<std::uint8_t>(color.Color.Index());  // a true colour's -1 becomes 255
    }
    out.Byte(first);
    out.Byte(second);
    out.Byte(third);
    out.Byte(static_cast<std::uint8_t>(color.ColorMethod));
}

void writePushClip(ProxyByteWriter& out, const ProxyPushClip& clip) {
    out.Point(clip.Extrusion);
    out.Point(clip.ClipBoundaryOrigin);
    // The boundary is the one part of this body with a varying length, so its count must stand
    // directly before its points.
    out.Int(static_cast<std::int32_t>(clip.ClipBoundary.size()));
    for (const Vexmath::XY& point : clip.ClipBoundary) out.PlanePoint(point);
    out.Matrix(clip.ClipBoundaryTransformMatrix);
    out.Matrix(clip.InverseBlockTransformMatrix);
    out.Bool(clip.FrontClipOn);
    out.Bool(clip.BackClipOn);
    // Both clip distances are written even when their flags are off, which keeps every field after
    // the boundary at a fixed distance from it.
    out.Double(clip.FrontClip);
    out.Double(clip.BackClip);
    out.Bool(clip.DrawBoundary);
}

// The dummy values are written back as they are held, so the body keeps its seven integers in
// order.
void writeMapper(ProxyByteWriter& out, const ProxySubEntityMapper& mapper) {
    out.Int(mapper.DummyValue1);
    out.Int(mapper.DummyValue2);
    out.Int(mapper.Projection);
    out.Int(mapper.UTiling);
    out.Int(mapper.VTiling);
    out.Int(mapper.AutoTransform);
    out.Int(mapper.DummyValue3);
}

// Calls `write` with the primitive as T when it is one; false when it is not.
template <typename T, typename TWrite>
bool writeAs(const IProxyGeometry& geometry, TWrite write) {
    // The reported type and the actual class are separate facts. The checked cast makes a record
    // whose class does not match its type count as unknown instead of being read as the wrong
    // class.
    const auto* record = dynamic_cast<const T*>(&geometry);
    if (!record) return false;
    write(*record);
    return true;
}

// The body of one primitive after its type; false for a record the writer does not know.
bool writeBody(ProxyByteWriter& out, const IProxyGeometry& g, const EncodingContext& context) {
    // The case fixes the expected class and the lambda fixes the field order. A new kind needs a
    // case here, or its records are left out of the block.
    switch (g.GraphicsType()) {
        case GraphicsType::Extents:
            return writeAs<ProxyExtents>(g, [&](const auto& r) { out.Point(r.Min); out.Point(r.Max); });
        case GraphicsType::Circle:
            return writeAs<ProxyCircle>(g, [&](const auto& r) { out.Point(r.Center); out.Double(r.Radius); out.Point(r.Normal); });
        case GraphicsType::CirclePt3:
            return writeAs<ProxyCirclePt3>(g, [&](const auto& r) { out.Point(r.Point1); out.Point(r.Point2); out.Point(r.Point3); });
        case GraphicsType::CircularArc:
            return writeAs<ProxyCircularArc>(g, [&](const auto& r) {
                out.Point(r.Center);
                out.Double(r.Radius);
                out.Point(r.Normal);
                out.Point(r.StartVectorDirection);
                out.Double(r.SweepAngle);
                // The arc type comes last here and in the three-point form, after all the
                // floating-point fields.
                out.Int(r.ArcType);
            });
        case GraphicsType::CircularArc3Pt:
            return writeAs<ProxyCircularArc3Pt>(g, [&](const auto& r) {
                out.Point(r.Point1);
                out.Point(r.Point2);
                out.Point(r.Point3);
                out.Int(r.ArcType);
            });
        case GraphicsType::Polyline: return writeAs<ProxyPolyline>(g, [&](const auto& r) { writePoints(out, r.Points); });
        case GraphicsType::Polygon: return writeAs<ProxyPolygon>(g, [&](const auto& r) { writePoints(out, r.Points); });
        case GraphicsType::Mesh: return writeAs<ProxyMesh>(g, [&](const auto& r) { WriteMesh(out, r); });
        case GraphicsType::Shell: return writeAs<ProxyShell>(g, [&](const auto& r) { WriteShell(out, r); });
        case GraphicsType::Text: return writeAs<ProxyText>(g, [&](const auto& r) { WriteText(out, r, context.Encoding); });
        case GraphicsType::Text2: return writeAs<ProxyText2>(g, [&](const auto& r) { WriteText2(out, r, context.Encoding); });
        case GraphicsType::XLine:
            return writeAs<ProxyXLine>(g, [&](const auto& r) { out.Point(r.Point1); out.Point(r.Point2); });
        case GraphicsType::Ray:
            return writeAs<ProxyRay>(g, [&](const auto& r) { out.Point(r.ConstructionLinePoint); out.Point(r.Point2); });
        case GraphicsType::SubentColor: return writeAs<ProxySubentColor>(g, [&](const auto& r) { out.Int(r.ColorIndex); });
        case GraphicsType::SubentLayer: return writeAs<ProxySubentLayer>(g, [&](const auto& r) { out.Int(r.LayerIndex); });
        case GraphicsType::SubentLineType:
            return writeAs<ProxySubentLineType>(g, [&](const auto& r) { out.UInt(r.LineTypeIndex); });
        case GraphicsType::SubentMarker: return writeAs<ProxySubentMarker>(g, [&](const auto& r) { out.Int(r.MarkerIndex); });
        case GraphicsType::SubentFillon: return writeAs<ProxySubentFillon>(g, [&](const auto& r) { out.Bool(r.IsOn); });
        case GraphicsType::SubentTrueColor: return writeAs<ProxySubentTrueColor>(g, [&](const auto& r) { writeTrueColor(out, r); });
        case GraphicsType::SubentLineWeight:
            // Narrowed to 16 bits and then widened with its sign to a 4-byte integer, so a weight
            // of -1 is still -1 in the block.
            return writeAs<ProxySubentLineWeight>(g, [&](const auto& r) { out.Int(static_cast<std::int16_t>(r.LineWeight)); });
        case GraphicsType::SubentLineTypeScale:
            return writeAs<ProxySubentLineTypeScale>(g, [&](const auto& r) { out.Double(r.LineTypeScale); });
        case GraphicsType::SubentThickness: return writeAs<ProxySubentThickness>(g, [&](const auto& r) { out.Double(r.Thickness); });
        case GraphicsType::SubentPlotStyleName:
            return writeAs<ProxySubentPlotStyleName>(g, [&](const auto& r) {
                out.Int(static_cast<std::int32_t>(r.Type));
                out.Int(r.PlotStyleIndex);
            });
        case GraphicsType::PushClip: return writeAs<ProxyPushClip>(g, [&](const auto& r) { writePushClip(out, r); });
        // An empty body is still a success: the command goes out with its type alone, 4 bytes of
        // chunk and a declared size of 8.
        case GraphicsType::PopClip: return writeAs<ProxyPopClip>(g, [](const auto&) {});
        case GraphicsType::PushModelTransform:
            return writeAs<ProxyPushModelTransform>(g, [&](const auto& r) { out.Matrix(r.TransformationMatrix); });
        case GraphicsType::PushModelTransform2:
            return writeAs<ProxyPushModelTransform2>(g, [&](const auto& r) { out.Matrix(r.TransformationMatrix); });
        case GraphicsType::PopModelTransform: return writeAs<ProxyPopModelTransform>(g, [](const auto&) {});
        case GraphicsType::PolylineWithNormal:
            // The normal follows the points, so a reader has to take the count and all the points
            // before it can reach it.
            return writeAs<ProxyPolylineWithNormal>(g, [&](const auto& r) { writePoints(out, r.Points); out.Point(r.Normal); });
        case GraphicsType::LwPolyine:
            return writeAs<ProxyLwPolyine>(g, [&](const auto& r) { WriteLwPolyline(out, r, context.Version, context.Encoding); });
        case GraphicsType::SubEntityMaterial:
            return writeAs<ProxySubEntityMaterial>(g, [&](const auto& r) {
                // The low 32 bits of the handle are written and a zero integer follows them, which
                // gives the body a fixed length of 8 bytes.
                out.UInt(static_cast<std::uint32_t>(r.MaterialHandle & 0xFFFFFFFFu));
                out.Int(0);
            });
        case GraphicsType::SubEntityMapper: return writeAs<ProxySubEntityMapper>(g, [&](const auto& r) { writeMapper(out, r); });
        case GraphicsType::UnicodeText: return writeAs<ProxyUnicodeText>(g, [&](const auto& r) { WriteUnicodeText(out, r); });
        case GraphicsType::Unknown37: return writeAs<ProxyUnknown37>(g, [](const auto&) {});
        case GraphicsType::UnicodeText2: return writeAs<ProxyUnicodeText2>(g, [&](const auto& r) { WriteUnicodeText2(out, r); });
        // Reaching this drops the whole command, as writeGeometry then returns nothing.
        default: return false;
    }
}

// The type and body of one primitive, or nothing for a record the writer does not know.
std::optional<std::vector<std::uint8_t>> writeGeometry(const IProxyGeometry& geometry, const EncodingContext& context) {
    ProxyByteWriter chunk;
    // The type goes into the same chunk as the body, so a record that turns out to be unknown is
    // discarded together with its type and leaves no half-written command.
    chunk.Int(static_cast<std::int32_t>(geometry.GraphicsType()));
    if (!writeBody(chunk, geometry, context)) return std::nullopt;
    // The chunk is local, so its bytes can be moved out instead of copied.
    return std::move(chunk.Data());
}

}  // namespace

// Works in two passes, encoding first and assembling second. An empty list gives just the 8-byte
// header with a total of 8 and a count of 0.
std::vector<std::uint8_t> ProxyGeometryWriter::WriteGeometries(ACadVersion version, const Vexutil::Text::EncodingPtr& encoding,
                                                               const ProxyGeometryList& geometries) {
    const EncodingContext context{version, encoding ? encoding : std::make_shared<Vexutil::Text::Utf8Encoding>()};
    std::vector<std::vector<std::uint8_t>> chunks;
    // Starts at the 8 bytes of the header's two integers. One pop-clip command has a 4-byte chunk
    // and raises the total to 20, while the block itself is 16 bytes long.
    std::int64_t total = 8;
    for (const auto& geometry : geometries) {
        if (!geometry) continue;
        if (auto chunk = writeGeometry(*geometry, context)) {
            total += static_cast<std::int64_t>(chunk->size()) + 8;
            chunks.push_back(std::move(*chunk));
        }
    }

    // Each command's size counts its chunk (type and body) and the size field itself; the total in
    // the header counts 4 bytes more per command than the block holds, which readers ignore.
    ProxyByteWriter out;
    out.Int(static_cast<std::int32_t>(total));
    // Counts the chunks and not the input list, since a reader loops exactly this many times and
    // skipped entries have no bytes to read.
    out.Int(static_cast<std::int32_t>(chunks.size()));
    for (const auto& chunk : chunks) {
        // A circle's chunk is 4 + 24 + 8 + 24 = 60 bytes, so 64 is written; the reader takes off
        // its 8 header bytes and gets the 56-byte body.
        out.Int(static_cast<std::int32_t>(chunk.size() + 4));
        out.Bytes(chunk);
    }
    return std::move(out.Data());
}

}  // namespace Draftel::IO::ProxyGraphics

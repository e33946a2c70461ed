/*
 * Serialises grid meshes and shells into a proxy graphics byte stream: the geometry first, then
 * one trait block each for edges, faces and vertices. A trait block opens with an integer of flag
 * bits saying which lists follow; a block without traits is the single integer 0. No list states
 * its own length there: a reader has to work it out from the geometry already read. That is why
 * the geometry goes first and why lists are padded or cut to the edge, face or vertex count.
 */
#include <algorithm>

#include "ProxyCommandEncoding.h"

namespace Draftel::IO::ProxyGraphics {

using namespace Draftel::Entities::ProxyGraphics;

namespace {

// Exactly `count` values: the list's first ones, zeros for the ones it lacks.
template <typename T, typename TWrite>
void writeValues(const std::vector<T>& values, std::int64_t count, TWrite write) {
    // A negative count writes nothing: a mesh of 0 rows and 3 columns has an edge count of -3.
    for (std::int64_t i = 0; i < count; ++i) {
        write(static_cast<std::size_t>(i) < values.size() ? values[static_cast<std::size_t>(i)] : T{});
    }
}

void writeIntegers(ProxyByteWriter& out, const std::vector<std::int32_t>& values, std::int64_t count) {
    writeValues(values, count, [&](std::int32_t v) { out.Int(v); });
}

void writeHandles(ProxyByteWriter& out, const std::vector<std::uint64_t>& values, std::int64_t count) {
    // The mask keeps the low 32 bits of a handle, so 0x100000005 goes out as 5.
    writeValues(values, count, [&](std::uint64_t v) { out.UInt(static_cast<std::uint32_t>(v & 0xFFFFFFFFu)); });
}

void writePoints(ProxyByteWriter& out, const std::vector<Vexmath::XYZ>& values, std::int64_t count) {
    writeValues(values, count, [&](const Vexmath::XYZ& v) { out.Point(v); });
}

// Serves edges and faces alike. Each caller passes null for the list its primitive does not have,
// so edges never set bit 128 and faces never set bit 4.
void writeTraits(ProxyByteWriter& out, const PrimitiveTraits* traits, const std::vector<std::uint64_t>* lineTypes,
                 const std::vector<Vexmath::XYZ>* normals, std::int64_t count) {
    if (!traits) {
        out.Int(0);
        return;
    }
    // The flags must be complete before the first list goes out, because they stand ahead of the
    // lists. Colours and marker ids alone give 1 | 32 = 33.
    std::int32_t flags = 0;
    if (!traits->Colors().empty()) flags |= 1;
    if (!traits->LayerHandles().empty()) flags |= 2;
    if (lineTypes && !lineTypes->empty()) flags |= 4;
    if (!traits->MakerIds().empty()) flags |= 32;
    if (normals && !normals->empty()) flags |= 128;
    if (!traits->VisibilityIndicators().empty()) flags |= 64;
    out.Int(flags);
    if (flags & 1) writeIntegers(out, traits->Colors(), count);
    if (flags & 2) writeHandles(out, traits->LayerHandles(), count);
    if (flags & 4) writeHandles(out, *lineTypes, count);
    if (flags & 32) writeIntegers(out, traits->MakerIds(), count);
    // Normals go before visibility although their bit is the higher one: the lists do not follow
    // the order of the bit values.
    if (flags & 128) writePoints(out, *normals, count);
    if (flags & 64) writeIntegers(out, traits->VisibilityIndicators(), count);
}

void writeEdgeTraits(ProxyByteWriter& out, const std::optional<EdgeTraits>& traits, std::int64_t count) {
    writeTraits(out, traits ? &*traits : nullptr, traits ? &traits->LineTypeHandles() : nullptr, nullptr, count);
}

void writeFaceTraits(ProxyByteWriter& out, const std::optional<FaceTraits>& traits, std::int64_t count) {
    writeTraits(out, traits ? &*traits : nullptr, nullptr, traits ? &traits->Normals() : nullptr, count);
}

void writeVertexTraits(ProxyByteWriter& out, const std::optional<VertexTraits>& traits, std::int64_t count) {
    if (!traits) {
        out.Int(0);
        return;
    }
    const bool hasNormals = traits->Normals && !traits->Normals->empty();
    // Bit 1024 stands for the orientation, which is written whenever there are vertex traits, so
    // the flags are 1024 alone or 1152 with normals.
    out.Int(1024 | (hasNormals ? 128 : 0));
    if (hasNormals) writePoints(out, *traits->Normals, count);
    out.Int(traits->Orientation);
}

}  // namespace

void WriteMesh(ProxyByteWriter& out, const ProxyMesh& mesh) {
    out.Int(mesh.RowCount);
    out.Int(mesh.ColumnCount);
    // Widened to 64 bits before the multiplication, so that large row and column counts do not
    // overflow; a negative product counts as no vertices.
    const std::int64_t vertexCount = std::max<std::int64_t>(0, static_cast<std::int64_t>(mesh.RowCount) * mesh.ColumnCount);
    writePoints(out, mesh.Vertices, vertexCount);
    writeEdgeTraits(out, mesh.EdgeTraits, mesh.EdgeCount());
    writeFaceTraits(out, mesh.FaceTraits, mesh.FaceCount());
    writeVertexTraits(out, mesh.VertexTraits, vertexCount);
}

void WriteShell(ProxyByteWriter& out, const ProxyShell& shell) {
    out.Int(static_cast<std::int32_t>(shell.Vertices.size()));
    for (const Vexmath::XYZ& vertex : shell.Vertices) out.Point(vertex);
    // The face list holds a length and the indices for each face, so it is one longer per face
    // than the indices alone: a triangle and a quad give 7 + 2 = 9.
    const std::int64_t listLength = shell.EdgeCount() + static_cast<std::int64_t>(shell.Faces.size());
    out.Int(static_cast<std::int32_t>(listLength));
    for (const auto& face : shell.Faces) {
        out.Int(static_cast<std::int32_t>(face.size()));
        for (std::int32_t index : face) out.Int(index);
    }
    // Edge traits go by face side: an edge shared by two faces takes two entries.
    writeEdgeTraits(out, shell.EdgeTraits, shell.EdgeCount());
    writeFaceTraits(out, shell.FaceTraits, static_cast<std::int64_t>(shell.Faces.size()));
    writeVertexTraits(out, shell.VertexTraits, static_cast<std::int64_t>(shell.Vertices.size()));
}

}  // namespace Draftel::IO::ProxyGraphics

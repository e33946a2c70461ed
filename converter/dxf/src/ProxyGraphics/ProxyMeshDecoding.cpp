/*
 * Decodes mesh and shell commands, which share the same trailing traits. The geometry comes first:
 * a mesh gives rows and columns and then its grid of vertices, a shell its vertices and then a
 * list of faces. Edge, face and vertex traits follow, each opened by a flag word that names the
 * lists present. Those lists hold no lengths, so their counts are derived from the geometry
 * already read.
 */
#include <cstdlib>
#include <limits>
#include <string>

#include "ProxyCommandDecoding.h"
#include "draftel/Exceptions.h"

namespace Draftel::IO::ProxyGraphics {

using namespace Draftel::Entities::ProxyGraphics;

namespace {

// One set of bits serves all three kinds of traits, but each kind tests its own subset: line types
// are read for edges alone and orientation for vertices alone. A bit that a kind does not test
// consumes no data.
constexpr std::int32_t flagColors = 1;
constexpr std::int32_t flagLayers = 2;
constexpr std::int32_t flagLineTypes = 4;
constexpr std::int32_t flagMarkers = 32;
constexpr std::int32_t flagVisibilities = 64;
constexpr std::int32_t flagNormals = 128;
constexpr std::int32_t flagOrientation = 1024;

bool has(std::int32_t flags, std::int32_t flag) { return (flags & flag) != 0; }

// `count` values read by `read`, appended to `list`; the count is checked against the bytes left
// before the list grows.
template <typename T, typename TRead>
void readValues(ProxyByteCursor& body, std::int64_t count, std::int64_t itemBytes, std::vector<T>& list, TRead read) {
    if (count <= 0) return;
    // Has to come before the reserve: a million normals need 24,000,000 bytes in the body, and a
    // false count must fail here and not as a huge allocation.
    body.RequireItems(count, itemBytes);
    list.reserve(list.size() + static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) list.push_back(read());
}

void readIntegers(ProxyByteCursor& body, std::int64_t count, std::vector<std::int32_t>& list) {
    readValues(body, count, 4, list, [&] { return body.ReadInt(); });
}

// A handle is stored as a signed 4-byte integer and widened with its sign, so -1 becomes
// 0xFFFFFFFFFFFFFFFF.
void readHandles(ProxyByteCursor& body, std::int64_t count, std::vector<std::uint64_t>& list) {
    readValues(body, count, 4, list,
               [&] { return static_cast<std::uint64_t>(static_cast<std::int64_t>(body.ReadInt())); });
}

// Reads any list of three-double points, 24 bytes each; the vertex positions of meshes and shells
// come through here too.
void readNormals(ProxyByteCursor& body, std::int64_t count, std::vector<Vexmath::XYZ>& list) {
    readValues(body, count, 24, list, [&] { return body.ReadPoint(); });
}

// A zero flag word leaves the optional empty, which keeps "no traits" apart from traits whose
// lists are empty. The lists follow in the order of the tests, whatever the caller needs first.
void readEdgeTraits(ProxyByteCursor& body, std::int64_t count, std::optional<EdgeTraits>& traits) {
    const std::int32_t flags = body.ReadInt();
    if (flags == 0) return;
    EdgeTraits& edges = traits.emplace();
    if (has(flags, flagColors)) readIntegers(body, count, edges.Colors());
    if (has(flags, flagLayers)) readHandles(body, count, edges.LayerHandles());
    if (has(flags, flagLineTypes)) readHandles(body, count, edges.LineTypeHandles());
    if (has(flags, flagMarkers)) readIntegers(body, count, edges.MakerIds());
    if (has(flags, flagVisibilities)) readIntegers(body, count, edges.VisibilityIndicators());
}

void readFaceTraits(ProxyByteCursor& body, std::int64_t count, std::optional<FaceTraits>& traits) {
    const std::int32_t flags = body.ReadInt();
    if (flags == 0) return;
    FaceTraits& faces = traits.emplace();
    if (has(flags, flagColors)) readIntegers(body, count, faces.Colors());
    if (has(flags, flagLayers)) readHandles(body, count, faces.LayerHandles());
    if (has(flags, flagMarkers)) readIntegers(body, count, faces.MakerIds());
    // Normals come before visibilities here, although both are tested by bit; swapping the two
    // lines would read doubles as integers.
    if (has(flags, flagNormals)) readNormals(body, count, faces.Normals());
    if (has(flags, flagVisibilities)) readIntegers(body, count, faces.VisibilityIndicators());
}

void readVertexTraits(ProxyByteCursor& body, std::int64_t count, std::optional<VertexTraits>& traits) {
    const std::int32_t flags = body.ReadInt();
    if (flags == 0) return;
    VertexTraits& vertices = traits.emplace();
    if (has(flags, flagNormals)) readNormals(body, count, vertices.Normals.emplace());
    // One integer for the whole vertex set, not one for each vertex.
    if (has(flags, flagOrientation)) vertices.Orientation = body.ReadInt();
}

void readTraits(ProxyByteCursor& body, ProxyMeshBase& mesh, std::int64_t edges, std::int64_t faces,
                std::int64_t vertices) {
    // Edges, faces, vertices is the order in the data. A wrong count in one section would make the
    // next take its flag word from the middle of a list.
    readEdgeTraits(body, edges, mesh.EdgeTraits);
    readFaceTraits(body, faces, mesh.FaceTraits);
    readVertexTraits(body, vertices, mesh.VertexTraits);
}

}  // namespace

std::unique_ptr<IProxyGeometry> DecodeMesh(ProxyByteCursor& body) {
    auto mesh = std::make_unique<ProxyMesh>();
    mesh->RowCount = body.ReadInt();
    mesh->ColumnCount = body.ReadInt();
    // Checked before multiplying, because two negatives such as -2 and -3 would give a plausible 6
    // vertices.
    if (mesh->RowCount < 0 || mesh->ColumnCount < 0) {
        throw ProxyGraphicsFormatException("A mesh of " + std::to_string(mesh->RowCount) + " rows and " +
                                           std::to_string(mesh->ColumnCount) + " columns is impossible.");
    }
    // Widened before the product: 100,000 by 100,000 is 10,000,000,000, which does not fit in 32
    // bits.
    const std::int64_t vertexCount = static_cast<std::int64_t>(mesh->RowCount) * mesh->ColumnCount;
    readNormals(body, vertexCount, mesh->Vertices);
    readTraits(body, *mesh, mesh->EdgeCount(), mesh->FaceCount(), vertexCount);
    return mesh;
}

std::unique_ptr<IProxyGeometry> DecodeShell(ProxyByteCursor& body) {
    auto shell = std::make_unique<ProxyShell>();
    const std::int32_t vertexCount = body.ReadInt();
    readNormals(body, vertexCount, shell->Vertices);

    // The face list: entries of a size k and |k| indices (a negative k also stands for |k|), read
    // while the entries so far hold fewer than L values. Every entry consumes at least its size.
    const std::int64_t listLength = body.ReadInt();
    std::int64_t valuesRead = 0;
    while (valuesRead < listLength) {
        const std::int32_t size = body.ReadInt();
        // The smallest 32-bit integer has no positive counterpart, so std::abs would overflow on
        // it.
        if (size == std::numeric_limits<std::int32_t>::min()) {
            throw ProxyGraphicsFormatException("A shell face of " + std::to_string(size) + " vertices is impossible.");
        }
        const std::int32_t indexCount = std::abs(size);
        std::vector<std::int32_t> face;
        readIntegers(body, indexCount, face);
        shell->Faces.push_back(std::move(face));
        // Only whole entries are read, so the last may pass the stated length: with a length of 6
        // and two four-sided faces, the total goes from 5 to 10.
        valuesRead += static_cast<std::int64_t>(indexCount) + 1;
    }

    // Asked for only now, when the vertices and faces that the counts rest on are complete.
    readTraits(body, *shell, shell->EdgeCount(), static_cast<std::int64_t>(shell->Faces.size()),
               static_cast<std::int64_t>(shell->Vertices.size()));
    return shell;
}

}  // namespace Draftel::IO::ProxyGraphics

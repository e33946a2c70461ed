/*
 * Works out how many edges and faces a grid mesh or a shell has, in 64 bits; the writers size
 * their trait lists by these counts.
 */
#include "draftel/dxf/ProxyGraphics/ProxyMeshPrimitives.h"

#include <numeric>

namespace Draftel::Entities::ProxyGraphics {

std::int64_t ProxyMesh::EdgeCount() const {
    const std::int64_t rows = RowCount;
    const std::int64_t columns = ColumnCount;
    // Edges between rows, then edges within rows: 3 rows of 4 columns give 2 * 4 + 3 * 3 = 17.
    return (rows - 1) * columns + rows * (columns - 1);
}

std::int64_t ProxyMesh::FaceCount() const {
    return (static_cast<std::int64_t>(RowCount) - 1) * (static_cast<std::int64_t>(ColumnCount) - 1);
}

std::int64_t ProxyShell::EdgeCount() const {
    return std::accumulate(Faces.begin(), Faces.end(), std::int64_t{0},
                           [](std::int64_t sum, const auto& face) { return sum + static_cast<std::int64_t>(face.size()); });
}

}  // namespace Draftel::Entities::ProxyGraphics

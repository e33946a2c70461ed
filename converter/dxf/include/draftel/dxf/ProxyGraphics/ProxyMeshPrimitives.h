#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "draftel/dxf/ProxyGraphics/ProxyRecord.h"
#include "draftel/math/XYZ.h"

namespace Draftel::Entities::ProxyGraphics {

// Per-edge or per-face values of a mesh or shell, one item per edge or face in their numbering.
class PrimitiveTraits {
public:
    std::vector<std::int32_t>& Colors() { return colors_; }
    const std::vector<std::int32_t>& Colors() const { return colors_; }
    std::vector<std::uint64_t>& LayerHandles() { return layerHandles_; }
    const std::vector<std::uint64_t>& LayerHandles() const { return layerHandles_; }
    // Subentity markers.
    std::vector<std::int32_t>& MakerIds() { return makerIds_; }
    const std::vector<std::int32_t>& MakerIds() const { return makerIds_; }
    std::vector<std::int32_t>& VisibilityIndicators() { return visibilityIndicators_; }
    const std::vector<std::int32_t>& VisibilityIndicators() const { return visibilityIndicators_; }

protected:
    PrimitiveTraits() = default;

private:
    std::vector<std::int32_t> colors_;
    std::vector<std::uint64_t> layerHandles_;
    std::vector<std::int32_t> makerIds_;
    std::vector<std::int32_t> visibilityIndicators_;
};

class EdgeTraits : public PrimitiveTraits {
public:
    std::vector<std::uint64_t>& LineTypeHandles() { return lineTypeHandles_; }
    const std::vector<std::uint64_t>& LineTypeHandles() const { return lineTypeHandles_; }

private:
    std::vector<std::uint64_t> lineTypeHandles_;
};

class FaceTraits : public PrimitiveTraits {
public:
    std::vector<Vexmath::XYZ>& Normals() { return normals_; }
    const std::vector<Vexmath::XYZ>& Normals() const { return normals_; }

private:
    std::vector<Vexmath::XYZ> normals_;
};

class VertexTraits {
public:
    // Absent until set.
    std::optional<std::vector<Vexmath::XYZ>> Normals;
    std::int32_t Orientation = 0;
};

// What meshes and shells share: their vertices and the optional trait records.
class ProxyMeshBase : public IProxyGeometry {
public:
    std::optional<ProxyGraphics::EdgeTraits> EdgeTraits;
    std::optional<ProxyGraphics::FaceTraits> FaceTraits;
    std::optional<ProxyGraphics::VertexTraits> VertexTraits;
    std::vector<Vexmath::XYZ> Vertices;
};

// RowCount x ColumnCount vertices, row after row. Edges are numbered (RowCount - 1) x ColumnCount +
// RowCount x (ColumnCount - 1), faces (RowCount - 1) x (ColumnCount - 1).
class ProxyMesh : public ProxyRecord<ProxyMesh, GraphicsType::Mesh, ProxyMeshBase> {
public:
    std::int32_t ColumnCount = 0;
    std::int32_t RowCount = 0;

    std::int64_t EdgeCount() const;
    std::int64_t FaceCount() const;
};

// Faces index into Vertices; the edges are the sides of the faces, counted face by face.
class ProxyShell : public ProxyRecord<ProxyShell, GraphicsType::Shell, ProxyMeshBase> {
public:
    std::vector<std::vector<std::int32_t>> Faces;

    std::int64_t EdgeCount() const;
};

}  // namespace Draftel::Entities::ProxyGraphics

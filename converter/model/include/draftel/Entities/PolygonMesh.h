/*
 * Adds grid dimensions and smoothing densities to a polyline that owns its vertices.
 */
#pragma once

#include <cstdint>

#include "draftel/Entities/Polyline.h"

namespace Draftel::Entities {

// A grid of M by N vertices.
class PolygonMesh : public Polyline<PolygonMeshVertex> {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(PolygonMesh)

public:
    PolygonMesh() = default;
    PolygonMesh(const PolygonMesh&) = default;

    std::int16_t MVertexCount = 0;
    std::int16_t NVertexCount = 0;
    std::int16_t MSmoothSurfaceDensity = 0;
    std::int16_t NSmoothSurfaceDensity = 0;

    // The kind bit is added on reading, not stored: stored flags of 1 read as 1 | 16 = 17.
    PolylineFlags Flags() const override { return PolylineBase::Flags() | PolylineFlags::PolygonMesh; }
};

}  // namespace Draftel::Entities

/*
 * Models the vertices of heavy polylines and meshes as one base class with a small class per kind.
 * The base stores the flags as given, and each kind overrides the getter to add its own bits on
 * reading, so a vertex reports its kind even if nobody set it. Most kinds come from a macro; the
 * face record is written out because it also carries corner indices.
 */
#pragma once

#include <cstdint>
#include <string>

#include "draftel/Entities/Entity.h"
#include "draftel/math/XYZ.h"
#include "draftel/util/Flags.h"

namespace Draftel::Entities {

enum class VertexFlags : std::int32_t {
    Default = 0,
    CurveFittingExtraVertex = 1,
    CurveFitTangent = 2,
    NotUsed = 4,
    SplineVertexFromSplineFitting = 8,
    SplineFrameControlPoint = 16,
    PolylineVertex3D = 32,
    PolygonMesh3D = 64,
    PolyFaceMeshVertex = 128,
};

}  // namespace Draftel::Entities

// Has to stand before the classes below, whose inline getters already combine VertexFlags with the
// | operator. The namespace is closed and reopened around it because the specialisation belongs to
// a template of another namespace.
template <>
struct Vexutil::EnableFlags<Draftel::Entities::VertexFlags> : std::true_type {};

namespace Draftel::Entities {

// A vertex of a heavy polyline; owned by its polyline.
class Vertex : public Entity {
    DRAFTEL_DECLARE_CLASS()

public:
    Vexmath::XYZ Location = Vexmath::XYZ::Zero;
    double StartWidth = 0.0;
    double EndWidth = 0.0;
    double Bulge = 0.0;
    // Radians.
    double CurveTangent = 0.0;
    std::int32_t Id = 0;

    // The stored flags with the kind bits of the vertex class added; the setter stores what it gets.
    virtual VertexFlags Flags() const { return flags_; }
    // Kind bits cannot be cleared this way: a Vertex3D given Default still reads as 32. Writing
    // back a value read from Flags() stores the kind bits too, which then travel along if it goes
    // to a vertex of another class.
    virtual void SetFlags(VertexFlags value) { flags_ = value; }

    // The subclass marker, "|" and the location.
    std::string ToString() const override;

protected:
    Vertex() = default;
    Vertex(const Vertex&) = default;

private:
    VertexFlags flags_ = VertexFlags::Default;
};

#define DRAFTEL_VERTEX_CLASS(Name, kindBits)                                  \
    class Name : public Vertex {                                             \
        DRAFTEL_DECLARE_CLASS()                                              \
        DRAFTEL_CLONEABLE(Name)                                              \
                                                                             \
    public:                                                                  \
        Name() = default;                                                    \
        Name(const Name&) = default;                                         \
        VertexFlags Flags() const override { return Vertex::Flags() | (kindBits); } \
    };

// Default adds no bits, so Vertex2D and PolygonMeshVertex return the stored flags unchanged,
// whereas VertexFaceMesh adds 64 + 128 = 192.
DRAFTEL_VERTEX_CLASS(Vertex2D, VertexFlags::Default)
DRAFTEL_VERTEX_CLASS(Vertex3D, VertexFlags::PolylineVertex3D)
DRAFTEL_VERTEX_CLASS(PolygonMeshVertex, VertexFlags::Default)
DRAFTEL_VERTEX_CLASS(VertexFaceMesh, VertexFlags::PolygonMesh3D | VertexFlags::PolyFaceMeshVertex)
#undef DRAFTEL_VERTEX_CLASS

// A face of a polyface mesh: the indices of its corner vertices.
class VertexFaceRecord : public Vertex {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(VertexFaceRecord)

public:
    VertexFaceRecord() = default;
    VertexFaceRecord(const VertexFaceRecord&) = default;
    std::int16_t Index1 = 0;
    std::int16_t Index2 = 0;
    std::int16_t Index3 = 0;
    std::int16_t Index4 = 0;
    // Adds 128 without the 64 of VertexFaceMesh; with nothing else stored, that bit tells a face
    // (128) from a corner vertex (192).
    VertexFlags Flags() const override { return Vertex::Flags() | VertexFlags::PolyFaceMeshVertex; }
};

}  // namespace Draftel::Entities

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/Entities/Vertex.h"
#include "draftel/IOrientable.h"
#include "draftel/SeqendCollection.h"
#include "draftel/util/Flags.h"

namespace Draftel::Entities {

enum class PolylineFlags : std::int32_t {
    Default = 0,
    ClosedPolylineOrClosedPolygonMeshInM = 1,
    CurveFit = 2,
    SplineFit = 4,
    Polyline3D = 8,
    PolygonMesh = 16,
    ClosedPolygonMeshInN = 32,
    PolyfaceMesh = 64,
    ContinuousLinetypePattern = 128,
};

enum class SmoothSurfaceType : std::int16_t { NoSmooth = 0, Quadratic = 5, Cubic = 6, BezierSurface = 8 };

}  // namespace Draftel::Entities

template <>
struct Vexutil::EnableFlags<Draftel::Entities::PolylineFlags> : std::true_type {};

namespace Draftel::Entities {

// What every heavy polyline carries, whatever its vertex class.
class PolylineBase : public Entity, public IOrientable {
    DRAFTEL_DECLARE_CLASS()

public:
    double Elevation = 0.0;
    double StartWidth = 0.0;
    double EndWidth = 0.0;
    double Thickness = 0.0;
    SmoothSurfaceType SmoothSurface = SmoothSurfaceType::NoSmooth;
    Vexmath::XYZ Normal = Vexmath::XYZ::AxisZ;
    // Vertices take the polyline's display properties when added and follow its layer and line type.
    bool MatchVerticesEntityProperties = true;

    // The stored flags with the kind bit of the polyline class added; the setter stores what it gets.
    virtual PolylineFlags Flags() const { return flags_; }
    void SetFlags(PolylineFlags value) { flags_ = value; }

    void SetLayer(std::shared_ptr<Tables::Layer> value) override;
    void SetLineType(std::shared_ptr<Tables::LineType> value) override;

    // The vertices in order.
    virtual std::vector<std::shared_ptr<Vertex>> VertexEntities() const = 0;
    // The sequence end closing the vertices; null while there are none.
    virtual std::shared_ptr<Seqend> VertexSeqend() const = 0;

    Vexmath::XYZ GetNormal() const override { return Normal; }

protected:
    PolylineBase() = default;
    PolylineBase(const PolylineBase&) = default;
    void onAddVertex(const std::shared_ptr<CadObject>& item);

private:
    PolylineFlags flags_ = PolylineFlags::Default;
};

// A heavy polyline owning vertices of class T, closed by a sequence end.
template <typename T>
class Polyline : public PolylineBase {
public:
    SeqendCollection<T>& Vertices() { return *vertices_; }
    const SeqendCollection<T>& Vertices() const { return *vertices_; }

    std::vector<std::shared_ptr<Vertex>> VertexEntities() const override {
        const auto items = vertices_->Items();
        return {items.begin(), items.end()};
    }
    std::shared_ptr<Seqend> VertexSeqend() const override { return vertices_->Seqend(); }

    void AssignDocument(CadDocument& document) override {
        PolylineBase::AssignDocument(document);
        document.RegisterCollection(*vertices_);
    }

    void UnassignDocument() override {
        if (Document()) Document()->UnregisterCollection(*vertices_);
        PolylineBase::UnassignDocument();
    }

protected:
    Polyline() { initCollections(); }
    // The copy gets empty collections; afterClone fills them with clones.
    Polyline(const Polyline& other) : PolylineBase(other) { initCollections(); }

    // New empty collections owned by this polyline.
    virtual void initCollections() {
        vertices_ = std::make_unique<SeqendCollection<T>>(*this);
        vertices_->OnAdd.Subscribe(this, [this](CollectionChangedEventArgs& args) { onAddVertex(args.Item); });
    }

    void afterClone(const CadObject& source) override {
        PolylineBase::afterClone(source);
        initCollections();
        for (const auto& vertex : static_cast<const Polyline&>(source).vertices_->Items()) {
            vertices_->Add(CloneTyped(*vertex));
        }
    }

private:
    std::unique_ptr<SeqendCollection<T>> vertices_;
};

#define DRAFTEL_POLYLINE_CLASS(Name, VertexType, kindBit)                                                \
    class Name : public Polyline<VertexType> {                                                           \
        DRAFTEL_DECLARE_CLASS()                                                                          \
        DRAFTEL_CLONEABLE(Name)                                                                          \
                                                                                                         \
    public:                                                                                              \
        Name() = default;                                                                                \
        Name(const Name&) = default;                                                                     \
        PolylineFlags Flags() const override { return PolylineBase::Flags() | (kindBit); }               \
    };

DRAFTEL_POLYLINE_CLASS(Polyline2D, Vertex2D, PolylineFlags::Default)
DRAFTEL_POLYLINE_CLASS(Polyline3D, Vertex3D, PolylineFlags::Polyline3D)
#undef DRAFTEL_POLYLINE_CLASS

}  // namespace Draftel::Entities

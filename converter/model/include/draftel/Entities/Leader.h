#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "draftel/Entities/Entity.h"
#include "draftel/IOrientable.h"
#include "draftel/NamedReference.h"
#include "draftel/Tables/DimensionStyle.h"
#include "draftel/math/XYZ.h"

namespace Draftel::Entities {

enum class LeaderPathType : std::int32_t { StraightLineSegments = 0, Spline = 1 };

enum class LeaderCreationType : std::int16_t {
    CreatedWithTextAnnotation = 0,
    CreatedWithToleranceAnnotation = 1,
    CreatedWithBlockReferenceAnnotation = 2,
    CreatedWithoutAnnotation = 3,
};

enum class HookLineDirection : std::int16_t { Opposite = 0, Same = 1 };

// The classic leader: a polyline of vertices with an arrowhead, drawn with a dimension style and
// optionally tied to the text, tolerance or insert it points from.
class Leader : public Entity, public IOrientable {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(Leader)

public:
    Leader();
    Leader(const Leader&) = default;

    bool ArrowHeadEnabled = false;
    LeaderPathType PathType = LeaderPathType::StraightLineSegments;
    LeaderCreationType CreationType = LeaderCreationType::CreatedWithoutAnnotation;
    Entities::HookLineDirection HookLineDirection = Entities::HookLineDirection::Opposite;
    double TextHeight = 0.0;
    double TextWidth = 0.0;
    // A copy gets a list of its own.
    std::vector<Vexmath::XYZ> Vertices;
    Vexmath::XYZ HorizontalDirection = Vexmath::XYZ::AxisX;
    Vexmath::XYZ BlockOffset = Vexmath::XYZ::Zero;
    Vexmath::XYZ AnnotationOffset = Vexmath::XYZ::Zero;
    Vexmath::XYZ Normal = Vexmath::XYZ::AxisZ;
    // The annotation entity; a plain reference, not owned.
    std::weak_ptr<Entity> AssociatedAnnotation;

    // Never null; inside a document the dimension styles table keeps the record of the value's name.
    const std::shared_ptr<Tables::DimensionStyle>& Style() const { return style_.Get(); }
    void SetStyle(std::shared_ptr<Tables::DimensionStyle> value);

    // Whether the last segment, read from the last vertex back, runs exactly along the horizontal
    // direction. A leader whose last two vertices coincide (or whose direction is zero) has no
    // last segment to compare, so it has no hook line either.
    bool HasHookline() const;

    Vexmath::XYZ GetNormal() const override { return Normal; }
    void AssignDocument(CadDocument& document) override;
    void UnassignDocument() override;

protected:
    void afterClone(const CadObject& source) override;

private:
    NamedReference<Tables::DimensionStyle> style_;
};

}  // namespace Draftel::Entities

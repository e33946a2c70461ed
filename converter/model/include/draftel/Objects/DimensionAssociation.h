#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "draftel/Classes/DxfClass.h"
#include "draftel/Objects/NonGraphicalObject.h"
#include "draftel/math/XYZ.h"
#include "draftel/util/Flags.h"

namespace Draftel::Entities {
class Dimension;
}

namespace Draftel::Objects {

// Which of a dimension's points are tied to geometry.
enum class AssociativityFlags : std::uint16_t {
    None = 0,
    FirstPointReference = 1,
    SecondPointReference = 2,
    ThirdPointReference = 4,
    FourthPointReference = 8,
};

enum class RotatedDimensionType : std::int16_t { Unknown = 0, Parallel = 1, Perpendicular = 2 };

enum class ObjectOsnapType : std::int16_t {
    None = 0,
    Endpoint = 1,
    Midpoint = 2,
    Center = 3,
    Node = 4,
    Quadrant = 5,
    Intersection = 6,
    Insertion = 7,
    Perpendicular = 8,
    Tangent = 9,
    Nearest = 10,
    ApparentIntersection = 11,
    Parallel = 12,
    StartPoint = 13,
};

enum class SubentType : std::int16_t { Unknown = 0, Edge = 1, Face = 2 };

}  // namespace Draftel::Objects

template <>
struct Vexutil::EnableFlags<Draftel::Objects::AssociativityFlags> : std::true_type {};

namespace Draftel::Objects {

// One snap of a dimension's definition point onto an object.
struct DimensionAssociationPointRef {
    double GeometryParameter = 0.0;
    Objects::ObjectOsnapType ObjectOsnapType = Objects::ObjectOsnapType::None;
    Vexmath::XYZ OsnapPoint = Vexmath::XYZ::Zero;
    Objects::SubentType SubentType = Objects::SubentType::Unknown;
    std::int32_t GsMarker = 0;
    Objects::SubentType IntersectionSubType = Objects::SubentType::Unknown;
    std::int32_t IntersectionGsMarker = 0;
    bool HasLastPointRef = false;
    // The snapped object, not owned: the association may itself belong to that object's
    // extension dictionary.
    std::weak_ptr<CadObject> Geometry;
};

// Ties a dimension to the geometry its definition points snap to.
class DimensionAssociation : public NonGraphicalObject, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(DimensionAssociation)

public:
    static constexpr const char* OsnapPointRefClassName = "AcDbOsnapPointRef";

    // One snap of a definition point onto an object. Declared outside the class: a nested type with default member initializers is not yet
    // default-constructible inside its enclosing class, which some compilers then remember for the
    // std::optional members below.
    using OsnapPointRef = DimensionAssociationPointRef;

    DimensionAssociation() = default;

    Objects::AssociativityFlags AssociativityFlags = Objects::AssociativityFlags::None;
    std::optional<OsnapPointRef> FirstPointRef;
    bool IsTransSpace = false;
    Objects::RotatedDimensionType RotatedDimensionType = Objects::RotatedDimensionType::Unknown;
    std::optional<OsnapPointRef> SecondPointRef;
    std::optional<OsnapPointRef> ThirdPointRef;
    std::optional<OsnapPointRef> FourthPointRef;

    // The associated dimension, or null. Not owned: the dimension lives in its block record, and the
    // association in the dimension's extension dictionary.
    std::shared_ptr<Entities::Dimension> Dimension() const { return dimension_.lock(); }
    void SetDimension(const std::shared_ptr<Entities::Dimension>& value) { dimension_ = value; }

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;

private:
    std::weak_ptr<Entities::Dimension> dimension_;
};

}  // namespace Draftel::Objects

/*
 * Stores the settings of a display style for faces and edges as plain public fields with starting
 * values, next to the enums that number some of them. Assigning a field checks nothing and touches
 * no other field, so they can be filled in any order.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "draftel/Classes/DxfClass.h"
#include "draftel/Color.h"
#include "draftel/Objects/NonGraphicalObject.h"

namespace Draftel::Objects {

// The fixed underlying type lets a cast keep a number outside the listed ones, so code that
// switches on these enums must allow for such values.
enum class FaceLightingModelType : std::int32_t { Invisible = 0, Visible = 1, Phong = 2, Gooch = 3 };
enum class FaceLightingQualityType : std::int32_t { NoLighting = 0, PerFaceLighting = 1, PerVertexLighting = 2 };
enum class FaceColorMode : std::int32_t {
    NoColor = 0,
    ObjectColor = 1,
    BackgroundColor = 2,
    CustomColor = 3,
    Monochrome = 4,
    Tinted = 5,
    Desaturated = 6,
};
enum class FaceModifierType : std::int32_t { None = 0, Opacity = 1, Specular = 2 };
enum class EdgeStyleModel : std::int32_t { NoEdges = 0, Isolines = 1, FacetEdges = 2 };

// A display style of faces and edges, kept as read; nothing interprets it.
class VisualStyle : public NonGraphicalObject, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(VisualStyle)

public:
    VisualStyle() = default;
    VisualStyle(const VisualStyle&) = default;

    // Null means no text was set, which stays distinct from an empty text.
    std::optional<std::string> Description;
    std::int32_t Type = 0;
    FaceLightingModelType FaceLightingModel = FaceLightingModelType::Invisible;
    FaceLightingQualityType FaceLightingQuality = FaceLightingQualityType::NoLighting;
    // The member hides the enum of the same name inside the class, so the type is written with its
    // namespace, as for EdgeStyleModel below.
    Objects::FaceColorMode FaceColorMode = Objects::FaceColorMode::NoColor;
    FaceModifierType FaceModifiers = FaceModifierType::None;
    double FaceOpacityLevel = 0.0;
    double FaceSpecularLevel = 0.0;
    // Qualified for the same reason: inside the class, plain Color means this member.
    Draftel::Color Color;
    Draftel::Color FaceStyleMonoColor;
    Objects::EdgeStyleModel EdgeStyleModel = Objects::EdgeStyleModel::NoEdges;
    std::int32_t EdgeStyle = 0;
    Draftel::Color EdgeIntersectionColor;
    Draftel::Color EdgeObscuredColor;
    std::int32_t EdgeObscuredLineType = 0;
    std::int32_t EdgeIntersectionLineType = 0;
    double EdgeCreaseAngle = 0.0;
    std::int32_t EdgeModifiers = 0;
    std::int32_t EdgeColor = 0;
    double OpacityLevel = 0.0;
    std::int32_t EdgeWidth = 0;
    std::int32_t EdgeOverhang = 0;
    std::int32_t EdgeJitter = 0;
    Draftel::Color EdgeSilhouetteColor;
    std::int32_t EdgeSilhouetteWidth = 0;
    std::int16_t HaloGap = 0;
    std::int16_t EdgeIsolineCount = 0;
    std::int16_t EdgeApplyStyleFlag = 0;
    std::int16_t ShadowType = 0;
    std::int32_t DisplaySettings = 0;
    double Brightness = 0.0;
    std::optional<std::string> RasterFile;
    bool PrecisionFlag = false;
    bool InternalFlag = false;

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;
};

}  // namespace Draftel::Objects

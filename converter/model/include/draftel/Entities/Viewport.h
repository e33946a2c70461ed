#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "draftel/Color.h"
#include "draftel/Entities/Entity.h"
#include "draftel/Tables/Layer.h"
#include "draftel/Tables/ViewTypes.h"
#include "draftel/math/XY.h"
#include "draftel/math/XYZ.h"
#include "draftel/util/Flags.h"

namespace Draftel::Entities {

enum class LightingType : std::uint8_t { OneDistantLight = 0, TwoDistantLights = 1 };

enum class ViewportStatusFlags : std::int32_t {
    None = 0,
    PerspectiveMode = 1,
    FrontClipping = 2,
    BackClipping = 4,
    UcsFollow = 8,
    FrontClipNotAtEye = 16,
    UcsIconVisibility = 32,
    UcsIconAtOrigin = 64,
    FastZoom = 128,
    SnapMode = 256,
    GridMode = 512,
    IsometricSnapStyle = 1024,
    HidePlotMode = 2048,
    IsoPairTop = 4096,
    IsoPairRight = 8192,
    ViewportZoomLocking = 16384,
    CurrentlyAlwaysEnabled = 32768,
    NonRectangularClipping = 65536,
    ViewportOff = 131072,
    DisplayGridBeyondDrawingLimits = 262144,
    AdaptiveGridDisplay = 524288,
    SubdivisionGridBelowSpacing = 1048576,
};

// A paper-space window onto model space: its place on the sheet, the view it shows and the settings
// of that view.
class Viewport : public Entity {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(Viewport)

public:
    // The number of a layout's own paper viewport.
    static constexpr std::int16_t PaperViewId = 1;

    Viewport() = default;
    Viewport(const Viewport&) = default;

    Vexmath::XYZ Center = Vexmath::XYZ::Zero;
    double Width = 0.0;
    double Height = 0.0;
    std::int16_t ActiveStatus = 1;
    Vexmath::XY ViewCenter = Vexmath::XY::Zero;
    Vexmath::XY SnapBase = Vexmath::XY::Zero;
    Vexmath::XY SnapSpacing = Vexmath::XY::Zero;
    Vexmath::XY GridSpacing = Vexmath::XY::Zero;
    Vexmath::XYZ ViewDirection = Vexmath::XYZ::AxisZ;
    Vexmath::XYZ ViewTarget = Vexmath::XYZ::Zero;
    double LensLength = 0.0;
    double FrontClipPlane = 0.0;
    double BackClipPlane = 0.0;
    double ViewHeight = 0.0;
    // Radians.
    double SnapAngle = 0.0;
    double TwistAngle = 0.0;
    std::int16_t CircleZoomPercent = 0;
    // Plain references: not re-bound to the document's layers.
    std::vector<std::shared_ptr<Tables::Layer>> FrozenLayers;
    ViewportStatusFlags Status = ViewportStatusFlags::None;
    // The clipping boundary of a non-rectangular viewport; a plain reference.
    std::shared_ptr<Entity> Boundary;
    std::optional<std::string> StyleSheetName;
    Tables::RenderMode RenderMode = Tables::RenderMode::Optimized2D;
    bool UcsPerViewport = false;
    bool DisplayUcsIcon = false;
    Vexmath::XYZ UcsOrigin = Vexmath::XYZ::Zero;
    Vexmath::XYZ UcsXAxis = Vexmath::XYZ::AxisX;
    Vexmath::XYZ UcsYAxis = Vexmath::XYZ::AxisY;
    Tables::OrthographicType UcsOrthographicType = Tables::OrthographicType::None;
    double Elevation = 0.0;
    std::int16_t MajorGridLineFrequency = 0;
    bool UseDefaultLighting = false;
    LightingType DefaultLightingType = LightingType::OneDistantLight;
    double Brightness = 0.0;
    double Contrast = 0.0;
    Draftel::Color AmbientLightColor = Draftel::Color::ByBlock;

    // The viewport's number among the viewports of its block record, counting from 1 in the
    // collection's order; 0 outside a block record.
    std::int16_t Id() const;

protected:
    void afterClone(const CadObject& source) override;
};

}  // namespace Draftel::Entities

template <>
struct Vexutil::EnableFlags<Draftel::Entities::ViewportStatusFlags> : std::true_type {};

/*
 * Keeps the settings of one viewport configuration: its rectangle, view direction, snap, grid,
 * coordinate system and lighting. The fields are public and carry their own defaults, so a new
 * record starts out complete. All are held by value except the two UCS references, which need an
 * extra step when the record is cloned.
 */
#pragma once

#include <memory>

#include "draftel/Color.h"
#include "draftel/Tables/TableEntry.h"
#include "draftel/Tables/UCS.h"
#include "draftel/Tables/ViewTypes.h"
#include "draftel/math/XY.h"
#include "draftel/math/XYZ.h"

namespace Draftel::Tables {

// A viewport configuration; the one named "*Active" is the current model-space view.
class VPort : public TableEntry {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(VPort)

public:
    static constexpr const char* DefaultName = "*Active";

    VPort() = default;
    explicit VPort(const std::string& name) : TableEntry(StaticTypeInfo(), name) {}
    // Copies the two UCS pointers, so a plain copy shares those objects with its source until
    // afterClone has run on it.
    VPort(const VPort&) = default;

    Vexmath::XY BottomLeft{0, 0};
    Vexmath::XY TopRight{1, 1};
    Vexmath::XY Center{0, 0};
    Vexmath::XY SnapBasePoint{0, 0};
    Vexmath::XY SnapSpacing{0.5, 0.5};
    Vexmath::XY GridSpacing{10, 10};
    Vexmath::XYZ Direction = Vexmath::XYZ::AxisZ;
    Vexmath::XYZ Target = Vexmath::XYZ::Zero;
    double ViewHeight = 10.0;
    double AspectRatio = 1.0;
    double LensLength = 50.0;
    double FrontClippingPlane = 0;
    double BackClippingPlane = 0;
    double SnapRotation = 0;
    double TwistAngle = 0;
    ViewModeType ViewMode = ViewModeType::FrontClippingZ;
    std::int16_t CircleZoomPercent = 1000;
    UscIconType UcsIconDisplay = UscIconType::OnOrigin;
    bool SnapOn = false;
    bool ShowGrid = true;
    bool IsometricSnap = false;
    std::int16_t SnapIsoPair = 0;
    Tables::RenderMode RenderMode = Tables::RenderMode::Optimized2D;
    // Held apart from NamedUcs and BaseUcs: assigning either of those leaves this origin and these
    // axes as they were.
    Vexmath::XYZ Origin = Vexmath::XYZ::Zero;
    Vexmath::XYZ XAxis = Vexmath::XYZ::AxisX;
    Vexmath::XYZ YAxis = Vexmath::XYZ::AxisY;
    // Plain references (no table rule); a clone holds clones of them.
    std::shared_ptr<UCS> NamedUcs;
    // Null by default, like NamedUcs, so test both before use.
    std::shared_ptr<UCS> BaseUcs;
    Tables::OrthographicType OrthographicType = Tables::OrthographicType::None;
    double Elevation = 0;
    // 1 | 2 gives 3. The operator on this scoped enum depends on its EnableFlags specialization.
    Tables::GridFlags GridFlags = Tables::GridFlags::_1 | Tables::GridFlags::_2;
    std::int16_t MinorGridLinesPerMajorGridLine = 5;
    bool UseDefaultLighting = true;
    DefaultLightingType DefaultLighting = DefaultLightingType::TwoDistantLights;
    double Brightness = 0;
    double Contrast = 0;
    Color AmbientColor{std::int16_t{250}};

protected:
    void afterClone(const CadObject& source) override;
};

}  // namespace Draftel::Tables

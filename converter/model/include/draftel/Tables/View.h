/*
 * Stores a named view as plain values: its size, clipping, direction and target, together with a
 * coordinate system of its own. Holding no pointers, it needs no clone step beyond the memberwise
 * copy.
 */
#pragma once

#include "draftel/Tables/TableEntry.h"
#include "draftel/Tables/ViewTypes.h"
#include "draftel/math/XY.h"
#include "draftel/math/XYZ.h"

namespace Draftel::Tables {

// A named view.
class View : public TableEntry {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(View)

public:
    View() = default;
    explicit View(const std::string& name) : TableEntry(StaticTypeInfo(), name) {}
    View(const View&) = default;

    // Sizes and lens length start at 0, unlike the viewport's usable defaults, so fill them in
    // before computing with them.
    double Height = 0;
    double Width = 0;
    double LensLength = 0;
    double FrontClipping = 0;
    double BackClipping = 0;
    double Angle = 0;
    ViewModeType ViewMode = ViewModeType::Off;
    bool IsUcsAssociated = false;
    bool IsPlottable = false;
    Tables::RenderMode RenderMode = Tables::RenderMode::Optimized2D;
    Vexmath::XY Center;
    Vexmath::XYZ Direction;
    Vexmath::XYZ Target;
    Vexmath::XYZ UcsOrigin;
    Vexmath::XYZ UcsXAxis;
    Vexmath::XYZ UcsYAxis;
    double UcsElevation = 0;
    OrthographicType UcsOrthographicType = OrthographicType::None;
};

}  // namespace Draftel::Tables

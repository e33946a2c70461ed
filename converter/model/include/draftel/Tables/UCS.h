/*
 * Holds a coordinate system as plain values beside the record's name and flags. A new one has the
 * world X and Y axes at the zero origin.
 */
#pragma once

#include "draftel/Tables/TableEntry.h"
#include "draftel/Tables/ViewTypes.h"
#include "draftel/math/XYZ.h"

namespace Draftel::Tables {

// A named user coordinate system.
class UCS : public TableEntry {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(UCS)

public:
    UCS() = default;
    explicit UCS(const std::string& name) : TableEntry(StaticTypeInfo(), name) {}
    UCS(const UCS&) = default;

    Vexmath::XYZ Origin = Vexmath::XYZ::Zero;
    Vexmath::XYZ XAxis = Vexmath::XYZ::AxisX;
    Vexmath::XYZ YAxis = Vexmath::XYZ::AxisY;
    // The member takes its type's name, so the type needs the Tables:: prefix here and on the next
    // line.
    Tables::OrthographicType OrthographicType = Tables::OrthographicType::None;
    Tables::OrthographicType OrthographicViewType = Tables::OrthographicType::None;
    double Elevation = 0;
};

}  // namespace Draftel::Tables

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "draftel/Classes/DxfClass.h"
#include "draftel/IOrientable.h"
#include "draftel/Objects/NonGraphicalObject.h"
#include "draftel/math/Matrix4.h"
#include "draftel/math/XY.h"
#include "draftel/math/XYZ.h"

namespace Draftel::Objects {

// Base of the clip filters of block references.
class Filter : public NonGraphicalObject {
    DRAFTEL_DECLARE_CLASS()

protected:
    Filter() = default;
    explicit Filter(const std::string& name) : NonGraphicalObject(name) {}
    Filter(const Filter&) = default;
};

// The clipping boundary of a block reference: a polygon in its own plane, optional front and back
// clipping planes and the transforms between block and boundary space.
class SpatialFilter : public Filter, public IOrientable, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(SpatialFilter)

public:
    SpatialFilter() = default;
    explicit SpatialFilter(const std::string& name) : Filter(name) {}
    SpatialFilter(const SpatialFilter&) = default;

    // In the boundary plane.
    std::vector<Vexmath::XY> BoundaryPoints;
    Vexmath::XYZ Normal = Vexmath::XYZ::AxisZ;
    // Starts equal to the normal, as drawings store it, not at the zero point.
    Vexmath::XYZ Origin = Vexmath::XYZ::AxisZ;
    bool DisplayBoundary = false;
    bool ClipFrontPlane = false;
    // Used while ClipFrontPlane is set.
    double FrontDistance = 0.0;
    bool ClipBackPlane = false;
    // Used while ClipBackPlane is set.
    double BackDistance = 0.0;
    Vexmath::Matrix4 InsertTransform = Vexmath::Matrix4::Identity;
    Vexmath::Matrix4 InverseInsertTransform = Vexmath::Matrix4::Identity;

    Vexmath::XYZ GetNormal() const override { return Normal; }
    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;
};

}  // namespace Draftel::Objects

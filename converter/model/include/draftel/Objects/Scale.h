/*
 * Pairs a length on paper with the length it stands for in the drawing, under a name. The name and
 * the two numbers are independent: renaming a scale does not change its ratio.
 */
#pragma once

#include <memory>
#include <string>

#include "draftel/Classes/DxfClass.h"
#include "draftel/Objects/NonGraphicalObject.h"

namespace Draftel::Objects {

// An annotation scale: paper units to drawing units.
class Scale : public NonGraphicalObject, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(Scale)

public:
    static constexpr const char* DefaultName = "1:1";

    Scale() = default;
    Scale(const std::string& name, double paperUnits, double drawingUnits, bool isUnitScale = false)
        : NonGraphicalObject(name), PaperUnits(paperUnits), DrawingUnits(drawingUnits), IsUnitScale(isUnitScale) {}
    Scale(const Scale&) = default;

    // A new "1:1" unit scale on every call.
    static std::shared_ptr<Scale> Default() { return std::make_shared<Scale>(DefaultName, 1.0, 1.0, true); }

    // For 1:50 this is 1 and DrawingUnits is 50. Both are zero in a default-built scale, which has
    // no usable ratio until they are filled.
    double PaperUnits = 0.0;
    double DrawingUnits = 0.0;
    bool IsUnitScale = false;

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;
};

}  // namespace Draftel::Objects

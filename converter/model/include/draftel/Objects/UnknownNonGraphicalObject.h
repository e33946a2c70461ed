#pragma once

#include <memory>
#include <string>

#include "draftel/Classes/DxfClass.h"
#include "draftel/Objects/NonGraphicalObject.h"

namespace Draftel::Objects {

// An object of a class the model does not interpret, kept with its class record.
class UnknownNonGraphicalObject : public NonGraphicalObject {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(UnknownNonGraphicalObject)

public:
    explicit UnknownNonGraphicalObject(std::shared_ptr<Classes::DxfClass> dxfClass) : dxfClass_(std::move(dxfClass)) {}
    UnknownNonGraphicalObject(const UnknownNonGraphicalObject&) = default;

    const std::shared_ptr<Classes::DxfClass>& DxfClass() const { return dxfClass_; }
    // The class record's DXF name, "UNKNOWN" without one.
    std::string ObjectName() const { return dxfClass_ ? dxfClass_->DxfName : "UNKNOWN"; }
    // The class record's class name, "AcDbEntity" without one.
    std::string SubclassMarker() const { return dxfClass_ ? dxfClass_->CppClassName : "AcDbEntity"; }

private:
    std::shared_ptr<Classes::DxfClass> dxfClass_;
};

}  // namespace Draftel::Objects

#pragma once

#include <memory>
#include <string>

#include "draftel/Classes/DxfClass.h"
#include "draftel/Entities/Entity.h"

namespace Draftel::Entities {

// An entity of a class the model does not interpret: only the entity base and the proxy graphics are
// kept, with the class record so that the DXF name and subclass marker survive.
class UnknownEntity : public Entity {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(UnknownEntity)

public:
    explicit UnknownEntity(std::shared_ptr<Classes::DxfClass> dxfClass) : dxfClass_(std::move(dxfClass)) {}
    UnknownEntity(const UnknownEntity&) = default;

    const std::shared_ptr<Classes::DxfClass>& DxfClass() const { return dxfClass_; }
    // The class record's DXF name, "UNKNOWN" without one.
    std::string ObjectName() const { return dxfClass_ ? dxfClass_->DxfName : "UNKNOWN"; }
    // The class record's class name, "AcDbEntity" without one.
    std::string SubclassMarker() const { return dxfClass_ ? dxfClass_->CppClassName : "AcDbEntity"; }

private:
    std::shared_ptr<Classes::DxfClass> dxfClass_;
};

}  // namespace Draftel::Entities

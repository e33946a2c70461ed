#pragma once

#include <memory>

#include "draftel/Classes/DxfClass.h"
#include "draftel/Objects/NonGraphicalObject.h"

namespace Draftel::Objects {

// An object without data of its own; dictionaries use it to hold an entry's place.
class AcdbPlaceHolder : public NonGraphicalObject, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(AcdbPlaceHolder)

public:
    AcdbPlaceHolder() = default;
    AcdbPlaceHolder(const AcdbPlaceHolder&) = default;

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;
};

}  // namespace Draftel::Objects

/*
 * Stores the object's name and announces a change before making it, so handlers still see the old
 * name on the object while both names travel in the arguments.
 */
#include "draftel/Objects/NonGraphicalObject.h"

namespace Draftel::Objects {


void NonGraphicalObject::SetName(const std::string& value) {
    if (OnNameChanged.HasHandlers()) {
        OnNameChangedArgs args{name_, value};
        OnNameChanged.Raise(args);
    }
    name_ = value;
}

std::string NonGraphicalObject::ToString() const {
    if (name_.empty()) return ObjectName() + ":" + std::to_string(Handle());
    return ObjectName() + ":" + name_ + ":" + std::to_string(Handle());
}

}  // namespace Draftel::Objects

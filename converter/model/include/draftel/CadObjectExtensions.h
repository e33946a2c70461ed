#pragma once

#include <memory>
#include <string_view>

#include "draftel/ACadVersion.h"
#include "draftel/CadObject.h"
#include "draftel/INamedCadObject.h"

namespace Draftel {

// Clone, cast back to the object's own type.
template <typename T>
std::shared_ptr<T> CloneTyped(const T& object) {
    return std::static_pointer_cast<T>(object.Clone());
}

// A clone of the object, or null for none.
template <typename T>
std::shared_ptr<T> CloneOrNull(const std::shared_ptr<T>& object) {
    return object ? CloneTyped(*object) : nullptr;
}

// Name rules of the DXF format: not empty, at most 31 characters up to AC1015 and 255 after, no
// forbidden character, "*" only in first position.
bool HasValidDxfName(std::string_view name, ACadVersion version);
inline bool HasValidDxfName(const INamedCadObject& object, ACadVersion version) {
    return HasValidDxfName(object.Name(), version);
}

}  // namespace Draftel

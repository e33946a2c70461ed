#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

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

// The object as a T when its class is T or derives from T, else null: the answer of dynamic_cast,
// found by walking the class records instead of the run-time type data (a failed cast to a class
// with several bases costs hundreds of instructions, and the reader and writer ask once per object).
// T must be a model class that declares its own class record; interfaces still need dynamic_cast.
template <typename T>
T* ObjectAs(CadObject* object) {
    T* found = object && object->TypeInfo().DerivesFrom(T::StaticTypeInfo()) ? static_cast<T*>(object) : nullptr;
    assert(found == dynamic_cast<T*>(object));
    return found;
}
template <typename T>
const T* ObjectAs(const CadObject* object) {
    return ObjectAs<T>(const_cast<CadObject*>(object));
}
template <typename T>
std::shared_ptr<T> ObjectAs(const std::shared_ptr<CadObject>& object) {
    T* found = ObjectAs<T>(object.get());
    return found ? std::shared_ptr<T>(object, found) : nullptr;
}

// The object as the interface I, or null: the answer of dynamic_cast. Whether a class implements an
// interface, and where the interface lies from the object's CadObject part, are fixed by its
// most-derived type (the model has no virtual bases), so each type pays one run-time cast to learn
// them; the writer asks for every object, and a cross-cast costs hundreds of instructions.
template <typename I>
const I* InterfaceOf(const CadObject* object) {
    if (!object) return nullptr;
    constexpr std::ptrdiff_t notImplemented = PTRDIFF_MIN;
    thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
    const auto [known, added] = offsets.try_emplace(&typeid(*object), notImplemented);
    if (added) {
        if (const I* cast = dynamic_cast<const I*>(object)) {
            known->second = reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(object);
        }
    }
    if (known->second == notImplemented) return nullptr;
    const I* found = reinterpret_cast<const I*>(reinterpret_cast<const char*>(object) + known->second);
    assert(found == dynamic_cast<const I*>(object));
    return found;
}

// Name rules of the DXF format: not empty, at most 31 characters up to AC1015 and 255 after, no
// forbidden character, "*" only in first position.
bool HasValidDxfName(std::string_view name, ACadVersion version);
inline bool HasValidDxfName(const INamedCadObject& object, ACadVersion version) {
    return HasValidDxfName(object.Name(), version);
}

}  // namespace Draftel

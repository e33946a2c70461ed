/*
 * Turns the value variant of a DXF property into the one the stream writers take, by the kind it
 * holds; no value gives an absent value, and a Transparency is refused with an exception.
 */
#include "draftel/dxf/DxfStreamValue.h"

#include "draftel/dxf/DxfException.h"

namespace Draftel::IO {

DxfStreamValue DxfStreamValue::FromDxfValue(const DxfValue& value) {
    return std::visit(
        [](const auto& v) -> DxfStreamValue {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return {};
            } else if constexpr (std::is_same_v<V, Transparency>) {
                throw Draftel::Exceptions::DxfException("A transparency has no group value of its own.");
            } else {
                return DxfStreamValue(v);
            }
        },
        value);
}

}  // namespace Draftel::IO

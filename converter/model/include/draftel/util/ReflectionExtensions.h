#pragma once

#include <type_traits>

namespace Vexutil::Extensions {

// Whether T implements the interface I. An I that is no interface (an abstract class) is refused
// when the program is built.
template <typename T, typename I>
constexpr bool HasInterface() {
    static_assert(std::is_abstract_v<I>, "Generic type is not an interface");
    return std::is_base_of_v<I, T>;
}

}  // namespace Vexutil::Extensions

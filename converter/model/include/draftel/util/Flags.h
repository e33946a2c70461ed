/*
 * Gives scoped enumerations bitwise operators by working on their underlying integers and casting
 * back. The operators accept an enumeration only once EnableFlags is specialised for it, and that
 * must happen before their first use. The helpers in Extensions ask for no such opt-in.
 */
#pragma once

#include <type_traits>

// Bitwise operators for enumerations that are flag sets. Opt in with
//   template <> struct Vexutil::EnableFlags<MyFlags> : std::true_type {};
namespace Vexutil {

template <typename E>
struct EnableFlags : std::false_type {};

// The enum test comes first, so a type such as int is turned away before std::underlying_type_t is
// asked about it.
template <typename E>
concept FlagEnum = std::is_enum_v<E> && EnableFlags<E>::value;

}  // namespace Vexutil

template <Vexutil::FlagEnum E>
constexpr E operator|(E a, E b) {
    using U = std::underlying_type_t<E>;
    return static_cast<E>(static_cast<U>(a) | static_cast<U>(b));
}

template <Vexutil::FlagEnum E>
constexpr E operator&(E a, E b) {
    using U = std::underlying_type_t<E>;
    return static_cast<E>(static_cast<U>(a) & static_cast<U>(b));
}

template <Vexutil::FlagEnum E>
constexpr E operator^(E a, E b) {
    using U = std::underlying_type_t<E>;
    return static_cast<E>(static_cast<U>(a) ^ static_cast<U>(b));
}

template <Vexutil::FlagEnum E>
constexpr E operator~(E a) {
    using U = std::underlying_type_t<E>;
    // A narrow type is promoted to int before the complement, so the inner cast cuts it back: for
    // an 8-bit unsigned type, 0x01 gives 0xFE.
    return static_cast<E>(static_cast<U>(~static_cast<U>(a)));
}

template <Vexutil::FlagEnum E>
constexpr E& operator|=(E& a, E b) {
    return a = a | b;
}

template <Vexutil::FlagEnum E>
constexpr E& operator&=(E& a, E b) {
    return a = a & b;
}

namespace Vexutil::Extensions {

// True when every bit of flag is set in value.
template <typename E>
constexpr bool HasFlag(E value, E flag) {
    using U = std::underlying_type_t<E>;
    // With flag 5, value 6 gives 4 and so false; a flag of 0 is true for every value.
    return (static_cast<U>(value) & static_cast<U>(flag)) == static_cast<U>(flag);
}

template <typename E>
constexpr void AddFlag(E& value, E flag) {
    using U = std::underlying_type_t<E>;
    value = static_cast<E>(static_cast<U>(static_cast<U>(value) | static_cast<U>(flag)));
}

template <typename E>
constexpr void RemoveFlag(E& value, E flag) {
    using U = std::underlying_type_t<E>;
    // Bits of flag that are not set stay clear: 7 without 2 is 5, and 5 without 2 is still 5.
    value = static_cast<E>(static_cast<U>(static_cast<U>(value) & static_cast<U>(~static_cast<U>(flag))));
}

}  // namespace Vexutil::Extensions

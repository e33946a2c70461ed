#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <variant>

#include "draftel/Color.h"
#include "draftel/Transparency.h"
#include "draftel/math/XY.h"
#include "draftel/math/XYZ.h"
#include "draftel/util/Flags.h"

namespace Draftel {

class CadObject;

enum class DxfReferenceType : std::uint8_t {
    None = 0,
    Handle = 1,
    Name = 2,
    Count = 4,
    Optional = 8,
    Ignored = 16,
    IsAngle = 32,
    Unprocess = 64,
};

enum class GroupCodeValueType : std::int32_t {
    None = 0,
    String = 1,
    Point3D = 2,
    Double = 3,
    Byte = 4,
    Int16 = 5,
    Int32 = 6,
    Int64 = 7,
    Handle = 8,
    ObjectId = 9,
    Bool = 10,
    Chunk = 11,
    Comment = 12,
    ExtendedDataString = 13,
    ExtendedDataChunk = 14,
    ExtendedDataHandle = 15,
    ExtendedDataDouble = 16,
    ExtendedDataInt16 = 17,
    ExtendedDataInt32 = 18,
};

namespace GroupCodeValue {
// The value type the format gives a group code; unlisted and negative codes are None.
GroupCodeValueType TransformValue(int code);
}  // namespace GroupCodeValue

// A property value as the declarations carry it. Enumerations travel as their underlying integer,
// references as the object, counts as a 32-bit integer.
using DxfValue = std::variant<std::monostate, bool, std::uint8_t, std::int16_t, std::uint16_t, std::int32_t, std::int64_t,
                              std::uint64_t, double, std::string, char16_t, Vexmath::XY, Vexmath::XYZ, Color,
                              Transparency, std::shared_ptr<CadObject>>;

// One declared property: its group codes, how its value becomes a group value, and its accessors.
struct PropertyInfo {
    const char* Name;
    std::span<const int> Codes;
    DxfReferenceType ReferenceType;
    DxfValue (*Get)(const CadObject& object);
    // Null for computed properties.
    void (*Set)(CadObject& object, const DxfValue& value);
};

template <int... C>
inline constexpr int DxfCodes[] = {C...};

// Short names the per-class declaration tables use for their reference kinds.
namespace DeclarationShorthands {
inline constexpr auto none = DxfReferenceType::None;
inline constexpr auto handle = DxfReferenceType::Handle;
inline constexpr auto optional = DxfReferenceType::Optional;
inline constexpr auto angle = DxfReferenceType::IsAngle;
}  // namespace DeclarationShorthands

}  // namespace Draftel

template <>
struct Vexutil::EnableFlags<Draftel::DxfReferenceType> : std::true_type {};

// Accessors of a declared property, for the per-class declaration tables.
#define DRAFTEL_GETTER(Type, expression) \
    [](const ::Draftel::CadObject& o) -> ::Draftel::DxfValue { const auto& self = static_cast<const Type&>(o); (void)self; return (expression); }
#define DRAFTEL_SETTER(Type, ValueType, statement)                        \
    [](::Draftel::CadObject& o, const ::Draftel::DxfValue& v) {           \
        auto& self = static_cast<Type&>(o);                               \
        const auto value = ::Draftel::DxfValueAs<ValueType>(v);           \
        statement;                                                        \
    }

namespace Draftel {

namespace detail {
template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {
    using Element = U;
};
[[noreturn]] void ThrowValueMismatch(const char* wanted);
}  // namespace detail

// The value as T, converting between the numeric alternatives; a mismatch is an invalid-argument error.
template <typename T>
T DxfValueAs(const DxfValue& value) {
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        using Number = std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>;
        return std::visit(
            [](const auto& v) -> T {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_arithmetic_v<V>) {
                    return static_cast<T>(static_cast<typename Number::type>(v));
                } else {
                    detail::ThrowValueMismatch("a number");
                }
            },
            value);
    } else if constexpr (detail::IsSharedPtr<T>::value) {
        if (std::holds_alternative<std::monostate>(value)) return nullptr;
        const auto* object = std::get_if<std::shared_ptr<CadObject>>(&value);
        if (!object) detail::ThrowValueMismatch("an object");
        if (!*object) return nullptr;
        auto typed = std::dynamic_pointer_cast<typename detail::IsSharedPtr<T>::Element>(*object);
        if (!typed) detail::ThrowValueMismatch("an object of the property's type");
        return typed;
    } else {
        const auto* typed = std::get_if<T>(&value);
        if (!typed) detail::ThrowValueMismatch("a value of the property's type");
        return *typed;
    }
}

}  // namespace Draftel

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "draftel/CadObject.h"
#include "draftel/Color.h"
#include "draftel/DxfDeclarations.h"
#include "draftel/math/XY.h"
#include "draftel/math/XYZ.h"

namespace Draftel::IO {

// One value handed to the group-code stream. Signed and narrow unsigned integers, enumerations and
// characters are kept as a signed 64-bit number (enumerations as their numeric value); an unsigned
// 64-bit number is kept apart because only it is a handle. A null pointer, a null text pointer and an
// empty optional are the absent value, which the stream does not write.
class DxfStreamValue {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Storage = std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, std::string, Bytes,
                                 Vexmath::XY, Vexmath::XYZ, Color, std::shared_ptr<const CadObject>>;

    DxfStreamValue() = default;
    DxfStreamValue(std::nullopt_t) {}
    DxfStreamValue(bool value) : storage_(value) {}
    DxfStreamValue(double value) : storage_(value) {}
    DxfStreamValue(float value) : storage_(static_cast<double>(value)) {}
    DxfStreamValue(std::uint64_t value) : storage_(value) {}
    DxfStreamValue(std::string value) : storage_(std::move(value)) {}
    DxfStreamValue(std::string_view value) : storage_(std::string(value)) {}
    DxfStreamValue(const char* value) {
        if (value) storage_ = std::string(value);
    }
    DxfStreamValue(Bytes value) : storage_(std::move(value)) {}
    DxfStreamValue(const Vexmath::XY& value) : storage_(value) {}
    DxfStreamValue(const Vexmath::XYZ& value) : storage_(value) {}
    DxfStreamValue(const Color& value) : storage_(value) {}

    // Every other integer width, characters and enumerations.
    template <typename T>
        requires((std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, std::uint64_t>) ||
                 std::is_enum_v<T>)
    DxfStreamValue(T value) {
        if constexpr (std::is_enum_v<T>) {
            using Underlying = std::underlying_type_t<T>;
            if constexpr (std::is_same_v<Underlying, std::uint64_t>) {
                storage_ = static_cast<std::uint64_t>(value);
            } else {
                storage_ = static_cast<std::int64_t>(static_cast<Underlying>(value));
            }
        } else if constexpr (std::is_same_v<T, unsigned long> || std::is_same_v<T, unsigned long long>) {
            storage_ = static_cast<std::uint64_t>(value);
        } else {
            storage_ = static_cast<std::int64_t>(value);
        }
    }

    template <typename T>
        requires std::is_base_of_v<CadObject, T>
    DxfStreamValue(const std::shared_ptr<T>& object) {
        if (object) storage_ = std::shared_ptr<const CadObject>(object);
    }

    template <typename T>
    DxfStreamValue(const std::optional<T>& value) {
        if (value) *this = DxfStreamValue(*value);
    }

    // A value of the declarations; a transparency has no group form of its own and is refused.
    static DxfStreamValue FromDxfValue(const DxfValue& value);

    bool IsAbsent() const { return std::holds_alternative<std::monostate>(storage_); }
    const Storage& Value() const { return storage_; }
    template <typename T>
    const T* Get() const {
        return std::get_if<T>(&storage_);
    }

private:
    Storage storage_;
};

}  // namespace Draftel::IO

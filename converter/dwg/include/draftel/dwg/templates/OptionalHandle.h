#pragma once

#include <cstdint>
#include <optional>

namespace Draftel::IO::Templates {

// A handle that a record may leave out, as std::optional<std::uint64_t> holds it but in nine bytes
// instead of sixteen: packed, so that the handle members a template has side by side share no
// padding. Every template has two and every entity template seven.
class __attribute__((packed)) OptionalHandle {
public:
    constexpr OptionalHandle() = default;
    constexpr OptionalHandle(std::nullopt_t) {}
    constexpr OptionalHandle(std::uint64_t handle) : value_(handle), hasValue_(true) {}
    constexpr OptionalHandle(const std::optional<std::uint64_t>& handle)
        : value_(handle.value_or(0)), hasValue_(handle.has_value()) {}

    constexpr OptionalHandle& operator=(std::nullopt_t) {
        reset();
        return *this;
    }

    constexpr bool has_value() const { return hasValue_; }
    constexpr explicit operator bool() const { return hasValue_; }
    // As std::optional's: only meaningful with a value.
    constexpr std::uint64_t operator*() const { return value_; }
    std::uint64_t value() const {
        if (!hasValue_) throw std::bad_optional_access();
        return value_;
    }
    constexpr std::uint64_t value_or(std::uint64_t otherwise) const { return hasValue_ ? value_ : otherwise; }
    constexpr void reset() {
        value_ = 0;
        hasValue_ = false;
    }

    constexpr operator std::optional<std::uint64_t>() const {
        // Copied out first: the member is unaligned, and the optional's constructor takes a reference.
        const std::uint64_t value = value_;
        return hasValue_ ? std::optional<std::uint64_t>(value) : std::nullopt;
    }

    friend constexpr bool operator==(const OptionalHandle& a, const OptionalHandle& b) {
        return a.hasValue_ == b.hasValue_ && (!a.hasValue_ || a.value_ == b.value_);
    }
    friend constexpr bool operator==(const OptionalHandle& a, const std::optional<std::uint64_t>& b) {
        return a == OptionalHandle(b);
    }
    friend constexpr bool operator==(const OptionalHandle& a, std::uint64_t b) { return a.hasValue_ && a.value_ == b; }
    friend constexpr bool operator==(const OptionalHandle& a, std::nullopt_t) { return !a.hasValue_; }

private:
    std::uint64_t value_ = 0;
    bool hasValue_ = false;
};

static_assert(sizeof(OptionalHandle) == 9);

}  // namespace Draftel::IO::Templates

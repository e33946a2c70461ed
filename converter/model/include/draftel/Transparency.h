#pragma once

#include <cstdint>

namespace Draftel {

// Percent of transparency (0 opaque to 90), with -1 by layer and 100 by block.
class Transparency {
public:
    constexpr Transparency() = default;
    // Refuses anything but -1, 100 and 0 to 90.
    explicit Transparency(std::int16_t value);

    static const Transparency ByLayer;
    static const Transparency ByBlock;
    static const Transparency Opaque;

    std::int16_t Value() const { return value_; }
    // Checks before it stores: a refused value leaves the old one.
    void SetValue(std::int16_t value);

    bool IsByLayer() const { return value_ == -1; }
    bool IsByBlock() const { return value_ == 100; }

    // The DWG alpha form: the low byte is the alpha, 0 reads as by block.
    static Transparency FromAlphaValue(std::int32_t value);
    static std::int32_t ToAlphaValue(Transparency transparency);

    friend constexpr bool operator==(const Transparency& a, const Transparency& b) { return a.value_ == b.value_; }

private:
    struct Raw {};
    constexpr Transparency(std::int16_t value, Raw) : value_(value) {}
    std::int16_t value_ = 0;
};

inline constexpr Transparency Transparency::ByLayer{-1, Raw{}};
inline constexpr Transparency Transparency::ByBlock{100, Raw{}};
inline constexpr Transparency Transparency::Opaque{0, Raw{}};

}  // namespace Draftel

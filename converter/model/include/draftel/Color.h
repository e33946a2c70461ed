#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace Draftel {

// An index colour (0 by block, 1-255, 256 by layer, 257 by entity) or a 24-bit true colour
// stored as 0x40000000 + (R + G*256 + B*65536).
class Color {
public:
    constexpr Color() = default;
    // Refuses an index below 0 or above 257.
    explicit Color(std::int16_t index);
    Color(std::uint8_t r, std::uint8_t g, std::uint8_t b);

    // Elements 0, 1 and 2 are red, green and blue; fewer than three elements is an index error.
    static Color FromBytes(std::span<const std::uint8_t> rgb);
    // Refuses a value of 2^24 or more.
    static Color FromTrueColor(std::uint32_t trueColor);

    static const Color ByLayer;
    static const Color ByBlock;
    static const Color ByEntity;

    bool IsTrueColor() const { return value_ > 257; }
    bool IsByLayer() const { return value_ == 256; }
    bool IsByBlock() const { return value_ == 0; }
    // The stored index, -1 for a true colour.
    std::int16_t Index() const { return IsTrueColor() ? std::int16_t{-1} : static_cast<std::int16_t>(value_); }
    std::uint8_t R() const;
    std::uint8_t G() const;
    std::uint8_t B() const;
    // The 24-bit RGB value of a true colour (0 for an index colour).
    std::uint32_t TrueColor() const { return IsTrueColor() ? (value_ & 0xFFFFFF) : 0; }
    std::uint32_t RawValue() const { return value_; }

    std::string ToString() const;
    std::int32_t GetHashCode() const { return static_cast<std::int32_t>(value_); }

    // The index colour that stands for a true colour: the exact palette entry when one matches,
    // else the nearest entry by squared RGB distance over indexes 1-255 (the lowest index on ties).
    static std::uint8_t ApproxIndex(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    // The index of an index colour; the nearest index of a true colour.
    std::int16_t NearestIndex() const {
        return IsTrueColor() ? static_cast<std::int16_t>(ApproxIndex(R(), G(), B())) : Index();
    }

    // The (red, green, blue) entry of the index colour table.
    static const std::uint8_t* IndexRgb(std::uint8_t index);

    friend constexpr bool operator==(const Color& a, const Color& b) { return a.value_ == b.value_; }

private:
    constexpr explicit Color(std::uint32_t raw, int) : value_(raw) {}
    std::uint32_t value_ = 0;
};

inline constexpr Color Color::ByLayer{256u, 0};
inline constexpr Color Color::ByBlock{0u, 0};
inline constexpr Color Color::ByEntity{257u, 0};

}  // namespace Draftel

template <>
struct std::hash<Draftel::Color> {
    std::size_t operator()(const Draftel::Color& c) const noexcept { return c.RawValue(); }
};

/*
 * Reads and writes little-endian integers byte by byte, so the result does not depend on the
 * host's byte order or on alignment. The free functions index without a bounds check, while the
 * cursor checks the remaining length first and only then calls them and advances. A failed read
 * throws and leaves the cursor where it was.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "draftel/Exceptions/DwgException.h"

namespace Draftel::IO::DWG {

// Fixed-position little-endian access; callers have checked that the bytes exist.
namespace LittleEndian {

// Bytes are widened before the shift, because a plain byte promotes to signed int and a top byte
// of 0x80 or more would reach the sign bit. Bytes 78 56 34 12 give 0x12345678.
inline std::uint32_t U32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 | std::uint32_t{bytes[at + 2]} << 16 |
           std::uint32_t{bytes[at + 3]} << 24;
}

inline std::uint64_t U64(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint64_t{U32(bytes, at)} | std::uint64_t{U32(bytes, at + 4)} << 32;
}

inline void PutU32(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t k = 0; k < 4; ++k) bytes[at + k] = static_cast<std::uint8_t>(value >> (8 * k));
}

}  // namespace LittleEndian

// A forward cursor over a decompressed map; every read is checked against the bytes that remain and
// fails with DwgException naming what was being read.
class ByteCursor {
public:
    ByteCursor(std::span<const std::uint8_t> bytes, std::string what) : bytes_(bytes), what_(std::move(what)) {}

    std::size_t Remaining() const noexcept { return bytes_.size() - position_; }
    std::size_t Position() const noexcept { return position_; }

    // The returned view points into the caller's buffer, which must outlive it and the cursor.
    std::span<const std::uint8_t> Take(std::size_t count) {
        require(count);
        auto taken = bytes_.subspan(position_, count);
        position_ += count;
        return taken;
    }
    void Skip(std::size_t count) { Take(count); }

    std::uint32_t U32() {
        require(4);
        const auto value = LittleEndian::U32(bytes_, position_);
        position_ += 4;
        return value;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::uint64_t U64() {
        require(8);
        const auto value = LittleEndian::U64(bytes_, position_);
        position_ += 8;
        return value;
    }
    std::int64_t I64() { return static_cast<std::int64_t>(U64()); }

private:
    void require(std::size_t count) const {
        // Compared with what is left rather than as position plus count, so a huge count cannot
        // wrap round.
        if (count > Remaining()) {
            throw Exceptions::DwgException(what_ + " ends early: " + std::to_string(count) + " bytes needed at " +
                                           std::to_string(position_) + ", " + std::to_string(Remaining()) +
                                           " remain");
        }
    }

    std::span<const std::uint8_t> bytes_;
    std::string what_;
    std::size_t position_ = 0;
};

}  // namespace Draftel::IO::DWG

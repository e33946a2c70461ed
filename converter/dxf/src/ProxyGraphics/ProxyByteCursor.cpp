/*
 * Reads typed values from a byte span, with take as the single gate that checks length and
 * advances the position. The cursor does not own the bytes, so they must outlive it, its windows
 * and the spans it returns.
 */
#include "ProxyByteCursor.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "draftel/Exceptions.h"

namespace Draftel::IO::ProxyGraphics {

ProxyByteCursor::ProxyByteCursor(std::span<const std::uint8_t> bytes)
    : bytes_(bytes), end_(static_cast<std::int64_t>(bytes.size())) {}

const std::uint8_t* ProxyByteCursor::take(std::int64_t length) {
    // Checked before the position moves, so a refused take leaves the cursor where it was. A
    // multi-value read such as ReadPoint may already have consumed its earlier values.
    if (length < 0 || length > Remaining()) throw EndOfStreamException();
    const std::uint8_t* start = bytes_.data() + position_;
    position_ += length;
    return start;
}

std::uint8_t ProxyByteCursor::ReadByte() { return *take(1); }

std::uint32_t ProxyByteCursor::ReadUInt() {
    const std::uint8_t* p = take(4);
    // Each byte is widened to unsigned first, since shifting a promoted int by 24 could reach the
    // sign bit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::int32_t ProxyByteCursor::ReadInt() { return static_cast<std::int32_t>(ReadUInt()); }

double ProxyByteCursor::ReadDouble() {
    const std::uint8_t* p = take(8);
    std::uint64_t bits = 0;
    // Starts at the last byte, so p[0] ends up lowest whatever the byte order of the host.
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
    return std::bit_cast<double>(bits);
}

Vexmath::XYZ ProxyByteCursor::ReadPoint() {
    const double x = ReadDouble();
    const double y = ReadDouble();
    const double z = ReadDouble();
    return {x, y, z};
}

Vexmath::XY ProxyByteCursor::ReadPlanePoint() {
    const double x = ReadDouble();
    const double y = ReadDouble();
    return {x, y};
}

Vexmath::Matrix4 ProxyByteCursor::ReadMatrix() {
    // Checks all 128 bytes up front, so a short matrix fails before any element is consumed.
    RequireItems(16, 8);
    Vexmath::Matrix4 matrix;
    for (int index = 0; index < 16; ++index) matrix[index] = ReadDouble();
    return matrix;
}

std::span<const std::uint8_t> ProxyByteCursor::ReadTerminated(std::int64_t unitBytes) {
    const std::int64_t start = position_;
    for (;;) {
        const std::uint8_t* unit = take(unitBytes);
        // The whole unit must be zero. With two-byte units, 41 00 00 00 stops at the second unit
        // and returns the first two bytes, because the zero inside 41 00 ends nothing.
        if (std::all_of(unit, unit + unitBytes, [](std::uint8_t b) { return b == 0; })) break;
    }
    return bytes_.subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(position_ - start - unitBytes));
}

void ProxyByteCursor::Skip(std::int64_t length) { take(length); }

void ProxyByteCursor::SkipPadding(std::int64_t length) {
    // Zero or negative lengths do nothing, whereas Skip throws on a negative one.
    if (length > 0) position_ += std::min(length, Remaining());
}

void ProxyByteCursor::RequireItems(std::int64_t count, std::int64_t itemBytes) const {
    // Dividing avoids the overflow that count times itemBytes could cause. With 100 bytes left and
    // 24 per item, 4 items pass and 5 are refused.
    if (count < 0 || itemBytes <= 0 || count > Remaining() / itemBytes) {
        throw EndOfStreamException("A count of " + std::to_string(count) + " items of " + std::to_string(itemBytes) +
                                   " bytes exceeds the " + std::to_string(Remaining()) + " bytes left.");
    }
}

ProxyByteCursor ProxyByteCursor::TakeWindow(std::int64_t length) {
    const std::uint8_t* start = take(length);
    // The window views the same bytes without copying and starts at position 0, so reads through
    // it cannot run into what follows.
    return ProxyByteCursor(std::span<const std::uint8_t>(start, static_cast<std::size_t>(length)));
}

std::span<const std::uint8_t> ProxyByteCursor::Rest() const {
    return bytes_.subspan(static_cast<std::size_t>(position_), static_cast<std::size_t>(Remaining()));
}

}  // namespace Draftel::IO::ProxyGraphics

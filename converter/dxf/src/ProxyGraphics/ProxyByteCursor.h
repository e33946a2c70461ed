#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "draftel/math/Matrix4.h"
#include "draftel/math/XY.h"
#include "draftel/math/XYZ.h"

namespace Draftel::IO::ProxyGraphics {

// A little-endian cursor over a window of untrusted bytes. Every read is checked against the end
// of the window first: running out is an EndOfStreamException that reads nothing, and no read ever
// touches a byte outside the window.
class ProxyByteCursor {
public:
    explicit ProxyByteCursor(std::span<const std::uint8_t> bytes);

    std::int64_t Position() const noexcept { return position_; }
    std::int64_t Remaining() const noexcept { return end_ - position_; }

    std::uint8_t ReadByte();
    std::int32_t ReadInt();
    std::uint32_t ReadUInt();
    double ReadDouble();
    Vexmath::XYZ ReadPoint();
    Vexmath::XY ReadPlanePoint();
    // Sixteen doubles in the order M00, M01, M02, M03, M10, ... M33.
    Vexmath::Matrix4 ReadMatrix();

    // The bytes before the next zero byte (or, with `unitBytes` 2, the next zero 16-bit unit); the
    // terminator is consumed too. A window that ends first is an EndOfStreamException.
    std::span<const std::uint8_t> ReadTerminated(std::int64_t unitBytes);

    void Skip(std::int64_t length);
    // Skips up to `length` bytes, fewer when the window ends first; for padding, which carries nothing.
    void SkipPadding(std::int64_t length);

    // Refuses a count whose items, at `itemBytes` each, cannot fit in what is left, before the caller
    // allocates anything for them.
    void RequireItems(std::int64_t count, std::int64_t itemBytes) const;

    // The next `length` bytes as a cursor of their own; this one moves past them.
    ProxyByteCursor TakeWindow(std::int64_t length);
    // The bytes from the position to the end of the window.
    std::span<const std::uint8_t> Rest() const;

private:
    const std::uint8_t* take(std::int64_t length);

    std::span<const std::uint8_t> bytes_;
    std::int64_t position_ = 0;
    std::int64_t end_ = 0;
};

}  // namespace Draftel::IO::ProxyGraphics

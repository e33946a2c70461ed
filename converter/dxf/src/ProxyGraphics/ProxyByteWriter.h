/*
 * Builds a byte buffer from typed values, the counterpart of ProxyByteCursor. Wider values are
 * broken down to single bytes, lowest first, whatever the host's byte order. No padding, count or
 * type tag is added, so the caller must append fields in the order they will be read.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "draftel/math/Matrix4.h"
#include "draftel/math/XY.h"
#include "draftel/math/XYZ.h"

namespace Draftel::IO::ProxyGraphics {

// Appends little-endian values to a byte vector.
class ProxyByteWriter {
public:
    void Byte(std::uint8_t value) { bytes_.push_back(value); }
    void UInt(std::uint32_t value) {
        // 0x01020304 is stored as 04 03 02 01.
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    void Int(std::int32_t value) { UInt(static_cast<std::uint32_t>(value)); }
    // Takes four bytes, not one.
    void Bool(bool value) { Int(value ? 1 : 0); }
    void Double(double value) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    void Point(const Vexmath::XYZ& point) {
        Double(point.X);
        Double(point.Y);
        Double(point.Z);
    }
    void PlanePoint(const Vexmath::XY& point) {
        Double(point.X);
        Double(point.Y);
    }
    // Sixteen doubles M00, M01, M02, M03, M10, ... M33.
    void Matrix(const Vexmath::Matrix4& matrix) {
        for (int index = 0; index < 16; ++index) Double(matrix[index]);
    }
    // The span must not point into this writer's own buffer, which may reallocate while it grows.
    void Bytes(std::span<const std::uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }

    // Gives the live buffer, so changes made through it affect the writer.
    std::vector<std::uint8_t>& Data() { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace Draftel::IO::ProxyGraphics

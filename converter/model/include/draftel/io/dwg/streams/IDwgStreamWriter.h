#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "draftel/math/XY.h"
#include "draftel/math/XYZ.h"

namespace Draftel::IO::DWG {

// Writes DWG bit-coded values: the exact counterpart of the bit-stream reader. Within each byte the
// first bit written is the most significant; multi-byte raw values are little-endian and need not
// be byte-aligned.
class IDwgStreamWriter {
public:
    virtual ~IDwgStreamWriter() = default;

    // Bits of the pending byte already used, 0 to 7 (0: at a byte boundary).
    virtual int BitShift() const = 0;

    virtual void WriteBit(bool value) = 0;
    // The two low bits of `value`, the higher one first (BB).
    virtual void Write2Bits(std::uint8_t value) = 0;
    virtual void WriteByte(std::uint8_t value) = 0;
    virtual void WriteBytes(std::span<const std::uint8_t> bytes) = 0;
    // `length` bytes of `bytes` from `offset`; a range outside the array is refused with
    // ArgumentOutOfRangeException before anything is written.
    virtual void WriteBytes(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t length) = 0;

    virtual void WriteBitShort(std::int16_t value) = 0;                            // BS
    virtual void WriteBitLong(std::int32_t value) = 0;                             // BL
    virtual void WriteBitDouble(double value) = 0;                                 // BD
    virtual void Write3BitDouble(const Vexmath::XYZ& value) = 0;                   // 3BD
    virtual void Write2RawDouble(const Vexmath::XY& value) = 0;                    // 2RD
    virtual void WriteBitDoubleWithDefault(double defaultValue, double value) = 0;  // DD
    virtual void Write2BitDoubleWithDefault(const Vexmath::XY& defaultValue, const Vexmath::XY& value) = 0;  // 2DD

    // Completes the pending byte with zero bits; nothing at a byte boundary.
    virtual void WriteSpearShift() = 0;
};

}  // namespace Draftel::IO::DWG

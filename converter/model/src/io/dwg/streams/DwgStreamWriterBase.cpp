/*
 * Packs values into a DWG bit stream, filling each byte from its highest bit down. Two fields
 * carry state between calls: lastByte_ holds the bits not yet emitted and bitShift_ counts them,
 * from 0 to 7. The typed writers come down to WriteBit, Write2Bits and WriteByte, so a value may
 * start at any bit. A partly filled byte reaches emit only when later bits complete it, so output
 * that must be whole has to end with WriteSpearShift.
 */
#include "draftel/io/dwg/streams/DwgStreamWriterBase.h"

#include <array>
#include <bit>
#include <string>

#include "draftel/Exceptions.h"

namespace Draftel::IO::DWG {
namespace {

// Index 7 is the most significant byte on a little-endian machine, and WriteBitDoubleWithDefault
// counts on that order.
std::array<std::uint8_t, 8> bytesOf(double value) {
    return std::bit_cast<std::array<std::uint8_t, 8>>(value);
}

}  // namespace

DwgStreamWriterBase::DwgStreamWriterBase(std::vector<std::uint8_t>& output,
                                         Vexutil::Text::EncodingPtr encoding)
    : output_(output), encoding_(std::move(encoding)) {}

std::unique_ptr<IDwgStreamWriter> DwgStreamWriterBase::GetStreamWriter(
    ACadVersion version, std::vector<std::uint8_t>& output, Vexutil::Text::EncodingPtr encoding) {
    // Some versions share a writer. Unknown throws a different exception type from other unlisted
    // versions.
    switch (version) {
        case ACadVersion::AC1012:
        case ACadVersion::AC1014: return std::make_unique<DwgStreamWriterAC12>(output, encoding);
        case ACadVersion::AC1015: return std::make_unique<DwgStreamWriterAC15>(output, encoding);
        case ACadVersion::AC1018: return std::make_unique<DwgStreamWriterAC18>(output, encoding);
        case ACadVersion::AC1021: return std::make_unique<DwgStreamWriterAC21>(output, encoding);
        case ACadVersion::AC1024:
        case ACadVersion::AC1027:
        case ACadVersion::AC1032: return std::make_unique<DwgStreamWriterAC24>(output, encoding);
        case ACadVersion::Unknown: throw Draftel::Exception("Dwg version not supported: " + ToString(version));
        default: throw NotSupportedException("Dwg version not supported: " + ToString(version));
    }
}

void DwgStreamWriterBase::WriteBit(bool value) {
    if (bitShift_ < 7) {
        if (value) lastByte_ |= static_cast<std::uint8_t>(1u << (7 - bitShift_));
        ++bitShift_;
        return;
    }
    // The eighth bit lands in the lowest position and completes the byte.
    if (value) lastByte_ |= 1u;
    emit(lastByte_);
    lastByte_ = 0;
    bitShift_ = 0;
}

void DwgStreamWriterBase::Write2Bits(std::uint8_t value) {
    value &= 3u;
    if (bitShift_ < 6) {
        lastByte_ |= static_cast<std::uint8_t>(value << (6 - bitShift_));
        bitShift_ += 2;
    } else if (bitShift_ == 6) {
        emit(static_cast<std::uint8_t>(lastByte_ | value));
        lastByte_ = 0;
        bitShift_ = 0;
    } else {
        // With seven bits pending only one more fits: the high bit of the pair ends this byte and
        // the low bit opens the next.
        emit(static_cast<std::uint8_t>(lastByte_ | (value >> 1)));
        lastByte_ = static_cast<std::uint8_t>(value << 7);
        bitShift_ = 1;
    }
}

void DwgStreamWriterBase::WriteByte(std::uint8_t value) {
    if (bitShift_ == 0) {
        emit(value);
        return;
    }
    // Eight bits go in and eight come out, so bitShift_ stays as it was. With 3 bits pending, 0xFF
    // adds 0x1F to the emitted byte and leaves 0xE0 pending.
    emit(static_cast<std::uint8_t>(lastByte_ | (value >> bitShift_)));
    lastByte_ = static_cast<std::uint8_t>(value << (8 - bitShift_));
}

void DwgStreamWriterBase::WriteBytes(std::span<const std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) WriteByte(b);
}

void DwgStreamWriterBase::WriteBytes(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t length) {
    // Subtracting from the size, after offset is known to fit, avoids the overflow that offset +
    // length could have.
    if (offset > bytes.size() || length > bytes.size() - offset) {
        throw ArgumentOutOfRangeException("length", "Offset and length were out of bounds for the array.");
    }
    WriteBytes(bytes.subspan(offset, length));
}

void DwgStreamWriterBase::writeRawDouble(double value) { WriteBytes(bytesOf(value)); }

// A two-bit code comes first: 2 means zero, 3 means 256, 1 means one byte follows, and 0 means two
// bytes follow, low byte first. Negative values take the long form, so -1 is code 0, then FF FF.
void DwgStreamWriterBase::WriteBitShort(std::int16_t value) {
    if (value == 0) {
        Write2Bits(2);
    } else if (value > 0 && value < 256) {
        Write2Bits(1);
        WriteByte(static_cast<std::uint8_t>(value));
    } else if (value == 256) {
        Write2Bits(3);
    } else {
        Write2Bits(0);
        const auto raw = static_cast<std::uint16_t>(value);
        WriteByte(static_cast<std::uint8_t>(raw));
        WriteByte(static_cast<std::uint8_t>(raw >> 8));
    }
}

// Same codes as WriteBitShort, but 256 has no short form and code 0 carries four bytes: 300 gives
// 2C 01 00 00.
void DwgStreamWriterBase::WriteBitLong(std::int32_t value) {
    if (value == 0) {
        Write2Bits(2);
    } else if (value > 0 && value < 256) {
        Write2Bits(1);
        WriteByte(static_cast<std::uint8_t>(value));
    } else {
        Write2Bits(0);
        const auto raw = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) WriteByte(static_cast<std::uint8_t>(raw >> shift));
    }
}

void DwgStreamWriterBase::WriteBitDouble(double value) {
    if (value == 0.0) {
        Write2Bits(2);
    } else if (value == 1.0) {
        Write2Bits(1);
    } else {
        Write2Bits(0);
        writeRawDouble(value);
    }
}

void DwgStreamWriterBase::Write3BitDouble(const Vexmath::XYZ& value) {
    WriteBitDouble(value.X);
    WriteBitDouble(value.Y);
    WriteBitDouble(value.Z);
}

void DwgStreamWriterBase::Write2RawDouble(const Vexmath::XY& value) {
    writeRawDouble(value.X);
    writeRawDouble(value.Y);
}

// Code 0 means the default itself; otherwise the code tells how many low bytes follow to overwrite
// it. From default 1.0, the value 1 + 2^-20 shares its top three bytes and takes code 2, while 1 +
// 2^-30 shares five and takes code 1.
void DwgStreamWriterBase::WriteBitDoubleWithDefault(double defaultValue, double value) {
    if (value == defaultValue) {
        Write2Bits(0);
        return;
    }
    const auto d = bytesOf(defaultValue);
    const auto v = bytesOf(value);
    // The reader keeps the default's high bytes and replaces the rest, so count how many of the
    // high bytes the two share.
    int shared = 0;
    while (shared < 8 && d[7 - shared] == v[7 - shared]) ++shared;
    const std::span<const std::uint8_t> bytes(v);
    if (shared >= 4) {
        Write2Bits(1);
        WriteBytes(bytes.subspan(0, 4));
    } else if (shared >= 2) {
        Write2Bits(2);
        // Bytes 4 and 5 go ahead of bytes 0 to 3, so this form is not in plain byte order.
        WriteBytes(bytes.subspan(4, 2));
        WriteBytes(bytes.subspan(0, 4));
    } else {
        Write2Bits(3);
        WriteBytes(bytes);
    }
}

void DwgStreamWriterBase::Write2BitDoubleWithDefault(const Vexmath::XY& defaultValue, const Vexmath::XY& value) {
    WriteBitDoubleWithDefault(defaultValue.X, value.X);
    WriteBitDoubleWithDefault(defaultValue.Y, value.Y);
}

// Pads with zero bits up to the byte boundary; WriteBit resets bitShift_ after the eighth bit,
// which ends the loop.
void DwgStreamWriterBase::WriteSpearShift() {
    if (bitShift_ == 0) return;
    while (bitShift_ != 0) WriteBit(false);
}

}  // namespace Draftel::IO::DWG

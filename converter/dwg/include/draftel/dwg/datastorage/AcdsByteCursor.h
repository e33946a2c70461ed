#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "draftel/Exceptions/DwgException.h"
#include "draftel/io/TextEncoding.h"

namespace Draftel::IO::DWG {

// A fault of the data-storage section that the readers refuse by name (a type code above 15, a skip
// backwards) rather than as a plain over-read.
class DataStorageRefusal : public Exceptions::DwgException {
public:
    using DwgException::DwgException;
};

// Little-endian reads over the bytes of the data-storage section. Every read and every move is
// checked against the bytes there are: nothing reads past the end, and a count or size taken from
// the file is checked against the bytes left before anything is allocated for it.
class AcdsByteCursor {
public:
    AcdsByteCursor(std::span<const std::uint8_t> bytes, Vexutil::Text::EncodingPtr encoding);

    std::int64_t Length() const { return static_cast<std::int64_t>(bytes_.size()); }
    std::int64_t Position() const { return position_; }
    std::int64_t Remaining() const { return Length() - position_; }
    // Any position from 0 to the end; beyond it is an EndOfStreamException.
    void SetPosition(std::int64_t position);
    // Forward only: a target behind the cursor is a DataStorageRefusal.
    void SkipTo(std::int64_t position, const char* what);
    // Forward to the next multiple of `alignment` (nothing when already there).
    void AlignForward(std::int64_t alignment);
    void Skip(std::int64_t count) { SetPosition(position_ + count); }

    std::uint16_t ReadUInt16();
    std::int16_t ReadInt16() { return static_cast<std::int16_t>(ReadUInt16()); }
    std::uint32_t ReadUInt32();
    std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadUInt32()); }
    std::uint64_t ReadUInt64();
    std::int64_t ReadInt64() { return static_cast<std::int64_t>(ReadUInt64()); }
    std::vector<std::uint8_t> ReadBytes(std::uint64_t count);
    // A run of bytes up to a zero byte (taken, not kept), decoded with the cursor's encoding.
    std::string ReadZeroTerminated();

    // Fails unless `count` items of at least `bytesEach` bytes fit in what is left.
    void RequireItems(std::uint64_t count, std::uint64_t bytesEach, const char* what) const;

private:
    void require(std::uint64_t count) const;

    std::span<const std::uint8_t> bytes_;
    Vexutil::Text::EncodingPtr encoding_;
    std::int64_t position_ = 0;
};

}  // namespace Draftel::IO::DWG

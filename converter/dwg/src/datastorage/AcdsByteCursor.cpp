/*
 * Steps through the data storage section with a position that stays between zero and the section's
 * length. Reads check the bytes left before they move the position, and callers use RequireItems
 * to test a count from the file before they loop or reserve memory on it.
 */
#include "draftel/dwg/datastorage/AcdsByteCursor.h"

#include <algorithm>

#include "draftel/Exceptions.h"

namespace Draftel::IO::DWG {

AcdsByteCursor::AcdsByteCursor(std::span<const std::uint8_t> bytes, Vexutil::Text::EncodingPtr encoding)
    : bytes_(bytes), encoding_(std::move(encoding)) {}

void AcdsByteCursor::SetPosition(std::int64_t position) {
    // The length itself is a valid position, the state after the last byte; the next read there
    // fails.
    if (position < 0 || position > Length()) {
        throw EndOfStreamException("Data storage position " + std::to_string(position) + " lies outside its " +
                                   std::to_string(Length()) + " bytes");
    }
    position_ = position;
}

void AcdsByteCursor::SkipTo(std::int64_t position, const char* what) {
    // Only moves forward, so overlapping structures raise a refusal, a different exception from
    // running off the end.
    if (position < position_) {
        throw DataStorageRefusal(std::string("Data storage ") + what + " at " + std::to_string(position) +
                                 " lies behind the bytes already read (" + std::to_string(position_) + ")");
    }
    SetPosition(position);
}

void AcdsByteCursor::AlignForward(std::int64_t alignment) {
    // Alignment counts from the start of the section: with 16, position 35 moves to 48 and 48
    // stays.
    const std::int64_t rest = position_ % alignment;
    if (rest != 0) SetPosition(position_ + alignment - rest);
}

void AcdsByteCursor::require(std::uint64_t count) const {
    if (count > static_cast<std::uint64_t>(Remaining())) {
        throw EndOfStreamException("Data storage read of " + std::to_string(count) + " bytes at " +
                                   std::to_string(position_) + " runs past its end");
    }
}

void AcdsByteCursor::RequireItems(std::uint64_t count, std::uint64_t bytesEach, const char* what) const {
    const auto left = static_cast<std::uint64_t>(Remaining());
    // Dividing what is left avoids the overflow that count times bytesEach could cause. With 100
    // bytes left and 12 each, a count of 8 passes and 9 fails.
    if (bytesEach != 0 && count > left / bytesEach) {
        throw EndOfStreamException("Data storage " + std::string(what) + " count " + std::to_string(count) +
                                   " needs more than the " + std::to_string(left) + " bytes left");
    }
}

std::uint16_t AcdsByteCursor::ReadUInt16() {
    require(2);
    const auto* p = bytes_.data() + position_;
    position_ += 2;
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t AcdsByteCursor::ReadUInt32() {
    require(4);
    const auto* p = bytes_.data() + position_;
    position_ += 4;
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint64_t AcdsByteCursor::ReadUInt64() {
    // The low half is read in its own statement, because the order of two reads within one
    // expression is not fixed.
    const std::uint64_t low = ReadUInt32();
    return low | (static_cast<std::uint64_t>(ReadUInt32()) << 32);
}

std::vector<std::uint8_t> AcdsByteCursor::ReadBytes(std::uint64_t count) {
    require(count);
    const auto begin = bytes_.begin() + position_;
    position_ += static_cast<std::int64_t>(count);
    return {begin, begin + static_cast<std::ptrdiff_t>(count)};
}

std::string AcdsByteCursor::ReadZeroTerminated() {
    const auto begin = bytes_.begin() + position_;
    const auto zero = std::find(begin, bytes_.end(), std::uint8_t{0});
    if (zero == bytes_.end()) {
        throw EndOfStreamException("Data storage name at " + std::to_string(position_) + " has no terminating zero");
    }
    const std::span<const std::uint8_t> run(begin, zero);
    // Steps over the terminator too, which is not part of the returned text. Without an encoding
    // the bytes are passed on unchanged.
    position_ += static_cast<std::int64_t>(run.size()) + 1;
    return encoding_ ? encoding_->Decode(run) : std::string(run.begin(), run.end());
}

}  // namespace Draftel::IO::DWG

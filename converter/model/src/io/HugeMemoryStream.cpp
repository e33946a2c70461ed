/*
 * A byte stream of fixed length over shared storage, with a position that reads and writes move
 * forward. Slices are windows on the same bytes, so a write through one is seen through the
 * others, while the storage lives as long as any of them holds it. The position stays between 0
 * and the length, and an access that does not fit throws before any byte is moved.
 */
#include "draftel/io/HugeMemoryStream.h"

#include <algorithm>
#include <string>

#include "draftel/Exceptions.h"
#include "draftel/Exceptions/DwgException.h"

namespace Draftel::IO {

// Makes a zero-filled stream. The length is checked against the limit before memory is allocated,
// so an oversized length fails with a clear message instead of a huge allocation. A length equal
// to the limit is accepted.
HugeMemoryStream HugeMemoryStream::Create(std::int64_t length, std::int64_t limit) {
    if (length < 0) throw ArgumentOutOfRangeException("length", "Length cannot be negative.");
    if (length > limit) {
        throw Exceptions::DwgException("Stream of " + std::to_string(length) +
                                       " bytes is larger than the input can supply (" + std::to_string(limit) +
                                       " bytes)");
    }
    return HugeMemoryStream(std::vector<std::uint8_t>(static_cast<std::size_t>(length)));
}

HugeMemoryStream::HugeMemoryStream() : HugeMemoryStream(std::vector<std::uint8_t>{}) {}

// Passes -1 as the length, which the constructor below reads as the whole storage.
HugeMemoryStream::HugeMemoryStream(std::vector<std::uint8_t> bytes)
    : HugeMemoryStream(std::make_shared<std::vector<std::uint8_t>>(std::move(bytes)), 0, -1) {}

// Does not check the range itself; Slice does so before calling. The storage must not be resized
// afterwards, because data_ is a raw pointer into it.
HugeMemoryStream::HugeMemoryStream(std::shared_ptr<std::vector<std::uint8_t>> storage, std::int64_t begin,
                                   std::int64_t length)
    : storage_(std::move(storage)) {
    length_ = length < 0 ? static_cast<std::int64_t>(storage_->size()) : length;
    // Uses the member storage_, since the parameter has been moved from and is empty by now.
    data_ = storage_->data() + begin;
}

// The copy starts again at the beginning, and the position of the argument is left as it was.
HugeMemoryStream HugeMemoryStream::Clone(const HugeMemoryStream& stream) {
    HugeMemoryStream clone = stream;
    clone.position_ = 0;
    return clone;
}

HugeMemoryStream HugeMemoryStream::Slice(std::int64_t offset, std::int64_t length) const {
    // Comparing with length_ - offset avoids the sum offset + length, which could overflow. An
    // empty slice at the very end is allowed.
    if (offset < 0 || length < 0 || offset > length_ || length > length_ - offset) {
        throw ArgumentOutOfRangeException("offset", "The range " + std::to_string(offset) + " + " +
                                                        std::to_string(length) + " lies outside the stream of " +
                                                        std::to_string(length_) + " bytes.");
    }
    // The new start is counted from the storage, not from this window: offset 10 in a slice that
    // starts at 100 gives 110.
    return HugeMemoryStream(storage_, (data_ - storage_->data()) + offset, length);
}

void HugeMemoryStream::SetPosition(std::int64_t position) {
    // The position just behind the last byte is valid; the next read of a byte is what fails
    // there.
    if (position < 0 || position > length_) {
        throw ArgumentOutOfRangeException("value", "Position " + std::to_string(position) +
                                                       " lies outside the stream of " + std::to_string(length_) +
                                                       " bytes.");
    }
    position_ = position;
}

void HugeMemoryStream::Read(std::span<std::uint8_t> into) {
    // All or nothing: a short stream throws, and neither the target nor the position changes. The
    // cast is sound because the position never passes the length, so the remainder is not
    // negative.
    if (static_cast<std::uint64_t>(Remaining()) < into.size()) throw EndOfStreamException();
    std::copy_n(data_ + position_, into.size(), into.data());
    position_ += static_cast<std::int64_t>(into.size());
}

void HugeMemoryStream::throwEndOfStream() { throw EndOfStreamException(); }

// Overwrites bytes in place and never grows the stream, which keeps the raw pointers of other
// slices valid.
void HugeMemoryStream::Write(std::span<const std::uint8_t> bytes) {
    if (static_cast<std::uint64_t>(Remaining()) < bytes.size()) {
        throw NotSupportedException("Memory stream is not expandable.");
    }
    std::copy_n(bytes.data(), bytes.size(), data_ + position_);
    position_ += static_cast<std::int64_t>(bytes.size());
}

void HugeMemoryStream::WriteByte(std::uint8_t value) {
    if (position_ >= length_) throw NotSupportedException("Memory stream is not expandable.");
    data_[position_++] = value;
}

}  // namespace Draftel::IO

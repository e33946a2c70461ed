#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Draftel::IO {

// The in-memory stream of a whole input file, a decompressed section or an object stream.
//
// All bytes live in one buffer that is allocated once and never grows; a stream is a view of a
// range of that buffer with a position of its own. Copies, clones and slices share the bytes (a
// write through one is seen by all), never copy them. Every read and write is bounded by the view:
// reading past its end throws EndOfStreamException, writing past it NotSupportedException, and
// nothing outside the view is ever touched.
class HugeMemoryStream {
public:
    // A zero-filled stream of `length` bytes at position 0. `limit` is the most bytes the input can
    // account for (for example the file size, or the pages of a section times their page size); a
    // length from a damaged file that exceeds it is refused with DwgException before anything is
    // allocated. A negative length is refused with ArgumentOutOfRangeException.
    static HugeMemoryStream Create(std::int64_t length, std::int64_t limit);

    // A stream over exactly these bytes, taken as they are (no copy), at position 0.
    explicit HugeMemoryStream(std::vector<std::uint8_t> bytes);

    // An empty stream.
    HugeMemoryStream();

    // A new stream over the same bytes as `stream`, with its own position starting at 0.
    static HugeMemoryStream Clone(const HugeMemoryStream& stream);

    // A stream over `length` bytes of this one starting at `offset`, sharing them, at position 0.
    // A range that does not lie inside this stream is refused with ArgumentOutOfRangeException.
    HugeMemoryStream Slice(std::int64_t offset, std::int64_t length) const;

    std::int64_t Length() const noexcept { return length_; }
    std::int64_t Position() const noexcept { return position_; }
    // Accepts 0 to Length(); anything else is refused with ArgumentOutOfRangeException.
    void SetPosition(std::int64_t position);
    std::int64_t Remaining() const noexcept { return length_ - position_; }

    // Fills `into` from the position and advances by its size; fewer bytes left is an
    // EndOfStreamException that reads nothing.
    void Read(std::span<std::uint8_t> into);
    // The next `count` bytes, advancing past them; fewer bytes left is an EndOfStreamException that
    // moves nothing. The pointer stays valid as long as the bytes' buffer.
    const std::uint8_t* Take(std::size_t count) {
        if (static_cast<std::uint64_t>(length_ - position_) < count) throwEndOfStream();
        const std::uint8_t* bytes = data_ + position_;
        position_ += static_cast<std::int64_t>(count);
        return bytes;
    }
    // Inline: the bit readers fetch every byte through it.
    std::uint8_t ReadByte() {
        if (position_ >= length_) throwEndOfStream();
        return data_[position_++];
    }

    // Stores `bytes` at the position and advances; bytes beyond the end are refused with
    // NotSupportedException before anything is written.
    void Write(std::span<const std::uint8_t> bytes);
    void WriteByte(std::uint8_t value);

    // The bytes of this view (shared with every stream over them).
    std::span<std::uint8_t> Buffer() const noexcept { return {data_, static_cast<std::size_t>(length_)}; }

private:
    [[noreturn]] static void throwEndOfStream();

    HugeMemoryStream(std::shared_ptr<std::vector<std::uint8_t>> storage, std::int64_t begin, std::int64_t length);

    std::shared_ptr<std::vector<std::uint8_t>> storage_;
    std::uint8_t* data_ = nullptr;
    std::int64_t length_ = 0;
    std::int64_t position_ = 0;
};

}  // namespace Draftel::IO

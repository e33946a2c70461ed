#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <type_traits>
#include <string>
#include <vector>

#include "draftel/io/EndianConverters.h"
#include "draftel/io/TextEncoding.h"

namespace Vexutil::IO {

// Typed, byte-order aware reads and writes over a seekable byte stream. Every typed read goes through
// the virtual byte access, which the DWG bit-stream readers replace with their bit-aligned one.
class StreamIO {
public:
    // With createCopy the whole stream is copied into memory (the given one is put back where it was);
    // with resetPosition the stream starts at 0.
    explicit StreamIO(std::shared_ptr<std::iostream> stream, bool createCopy = false, bool resetPosition = false);
    // Over an in-memory copy of the bytes, at position 0.
    explicit StreamIO(std::span<const std::uint8_t> bytes);
    virtual ~StreamIO() = default;

    StreamIO(const StreamIO&) = delete;
    StreamIO& operator=(const StreamIO&) = delete;

    std::iostream& Stream() const { return *stream_; }
    std::int64_t Length() const;

    // Default encoding for texts: UTF-8 without byte-order mark.
    Vexutil::Text::EncodingPtr Encoding;
    // Byte order of the typed reads; little-endian by default.
    std::shared_ptr<const Converters::IEndianConverter> EndianConverter;

    virtual std::int64_t Position() const;
    virtual void SetPosition(std::int64_t position);
    // End of stream is an EndOfStreamException.
    virtual std::uint8_t ReadByte();
    // A negative length is refused; fewer bytes than asked is an EndOfStreamException, with the
    // position where the read stopped.
    virtual std::vector<std::uint8_t> ReadBytes(std::int64_t length);
    virtual void WriteBytes(std::span<const std::uint8_t> bytes);

    // "" for length 0, else the encoding's decoding of that many bytes.
    std::string ReadString(std::int64_t length, const Vexutil::Text::EncodingPtr& encoding);

    std::int16_t ReadShort() { return EndianConverter->ToInt16(ReadBytes(2)); }
    std::uint16_t ReadUShort() { return EndianConverter->ToUInt16(ReadBytes(2)); }
    std::int32_t ReadInt() { return EndianConverter->ToInt32(ReadBytes(4)); }
    std::uint32_t ReadUInt() { return EndianConverter->ToUInt32(ReadBytes(4)); }
    std::int64_t ReadLong() { return EndianConverter->ToInt64(ReadBytes(8)); }
    std::uint64_t ReadULong() { return EndianConverter->ToUInt64(ReadBytes(8)); }
    double ReadDouble() { return EndianConverter->ToDouble(ReadBytes(8)); }

    // The same reads with a converter of the given type instead of the stream's.
    template <typename TConverter>
    std::int16_t ReadShort() { return TConverter().ToInt16(ReadBytes(2)); }
    template <typename TConverter>
    std::int32_t ReadInt() { return TConverter().ToInt32(ReadBytes(4)); }
    template <typename TConverter>
    std::uint32_t ReadUInt() { return TConverter().ToUInt32(ReadBytes(4)); }
    template <typename TConverter>
    std::int64_t ReadLong() { return TConverter().ToInt64(ReadBytes(8)); }
    template <typename TConverter>
    std::uint64_t ReadULong() { return TConverter().ToUInt64(ReadBytes(8)); }
    template <typename TConverter>
    double ReadDouble() { return TConverter().ToDouble(ReadBytes(8)); }

    // Writes a converter's bytes of the value at the stream's position.
    template <typename TConverter, typename T>
    void Write(T value) {
        static_assert(std::is_same_v<T, double> || std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::uint32_t>);
        const std::vector<std::uint8_t> bytes = TConverter().GetBytes(value);
        writeToStream(bytes);
    }

private:
    void writeToStream(std::span<const std::uint8_t> bytes);
    std::shared_ptr<std::iostream> stream_;
};

}  // namespace Vexutil::IO

#pragma once

#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <span>

#include "draftel/ACadVersion.h"
#include "draftel/io/dwg/streams/IDwgStreamReader.h"

// The few primitives every value goes through are inlined even into large readers.
#define DRAFTEL_BITS_INLINE inline __attribute__((always_inline))
#define DRAFTEL_BITS_INLINE_MEMBER __attribute__((always_inline))

namespace Draftel::IO::DWG::DwgStreamReaders {

// The bit-stream reader of R13/R14 and the base of the later versions' readers.
//
// The reader works on a HugeMemoryStream view and keeps a bit cursor over it: BitShift (bits of the
// current byte consumed) and the last byte fetched. While BitShift > 0 the stream position stands
// one past the byte that holds the next unread bit. Every fetch is bounded by the view: a read past
// its end throws EndOfStreamException, sizes and lengths from the file are checked against the
// bytes left before anything is allocated, and variable-length codings (MC, signed MC, MS, H) are
// capped at the width of their result.
class DwgStreamReaderBase : public IDwgStreamReader {
public:
    // A reader over `stream`, reading from its current position; a null encoding keeps UTF-8.
    explicit DwgStreamReaderBase(HugeMemoryStream stream, Vexutil::Text::EncodingPtr encoding = nullptr);

    // The reader of a drawing version: AC1012/AC1014, AC1015, AC1018, AC1021 and AC1024 onwards each
    // have their class. It reads from the stream's position, or from 0 with `resetPosition`. Unknown
    // to AC1009 are refused with CadNotSupportedException "File version not supported: " + name; any
    // other value with "File version not recognized".
    static std::unique_ptr<IDwgStreamReader> GetStreamHandler(ACadVersion version, HugeMemoryStream stream,
                                                              Vexutil::Text::EncodingPtr encoding = nullptr,
                                                              bool resetPosition = false);
    // The same reader, as its own type: a caller that keeps it can use the direct forms below.
    static std::unique_ptr<DwgStreamReaderBase> Create(ACadVersion version, HugeMemoryStream stream,
                                                       Vexutil::Text::EncodingPtr encoding = nullptr);

    int BitShift() const final { return bitShift_; }
    const Vexutil::Text::EncodingPtr& Encoding() const final { return encoding_; }
    void SetEncoding(Vexutil::Text::EncodingPtr encoding) final;
    bool IsEmpty() const final { return isEmpty_; }
    std::int64_t Position() const final { return stream_.Position(); }
    void SetPosition(std::int64_t position) final;
    HugeMemoryStream& Stream() final { return stream_; }
    void Reset(HugeMemoryStream stream, Vexutil::Text::EncodingPtr encoding) final;
    // Reset over `stream` from its start, keeping the encoding: what a reader that serves one record
    // after another of the same bytes needs, without touching the shared counts.
    void Restart(const HugeMemoryStream& stream);

    // Direct forms of the primitives that no version of the reader changes, for a caller that knows
    // it holds one of these readers: no virtual call, and inlined where the callers are. Each reads
    // exactly what its Read form reads. For the same reason the Read forms that no version changes
    // are final, so that a call through this type is not virtual either; BD and 3BD stay open to
    // readers that watch the doubles read.
    bool Bit();                                       // B
    std::uint8_t TwoBits();                           // BB
    std::uint8_t RawByte();                           // RC
    std::int16_t RawShort() { return static_cast<std::int16_t>(rawValue<2>()); }   // RS
    std::int32_t RawInt() { return static_cast<std::int32_t>(rawValue<4>()); }     // RL
    double RawDouble() { return std::bit_cast<double>(rawValue<8>()); }            // RD
    std::int16_t BitShort();                          // BS
    std::int32_t BitLong();                           // BL
    double BitDouble();                               // BD
    double BitDoubleWithDefault(double defaultValue);  // DD
    Vexmath::XYZ ThreeBitDouble() {                   // 3BD
        const double x = BitDouble();
        const double y = BitDouble();
        const double z = BitDouble();
        return {x, y, z};
    }
    std::uint64_t RawULong() { return rawValue<8>(); }  // RLL
    std::uint64_t Handle(std::uint64_t referenceHandle);  // H

    void Advance(int offset) final;
    DRAFTEL_BITS_INLINE_MEMBER std::uint64_t HandleReference() final { return Handle(0); }
    DRAFTEL_BITS_INLINE_MEMBER std::uint64_t HandleReference(std::uint64_t referenceHandle) final { return Handle(referenceHandle); }
    std::int64_t PositionInBits() const final;

    Vexmath::XY Read2BitDouble() final;
    Vexmath::XY Read2BitDoubleWithDefault(const Vexmath::XY& defaultValue) final;
    DRAFTEL_BITS_INLINE_MEMBER std::uint8_t Read2Bits() final { return TwoBits(); }
    Vexmath::XY Read2RawDouble() final;
    Vexmath::XYZ Read3BitDouble() override;
    Vexmath::XYZ Read3BitDoubleWithDefault(const Vexmath::XYZ& defaultValue) final;
    Vexmath::XYZ Read3RawDouble() final;
    DateTime Read8BitJulianDate() final;
    DRAFTEL_BITS_INLINE_MEMBER bool ReadBit() final { return Bit(); }
    std::int16_t ReadBitAsShort() final { return Bit() ? 1 : 0; }
    double ReadBitDouble() override { return BitDouble(); }
    DRAFTEL_BITS_INLINE_MEMBER double ReadBitDoubleWithDefault(double defaultValue) final { return BitDoubleWithDefault(defaultValue); }
    Vexmath::XYZ ReadBitExtrusion() override;
    DRAFTEL_BITS_INLINE_MEMBER std::int32_t ReadBitLong() final { return BitLong(); }
    std::uint64_t ReadBitLongLong() final;
    DRAFTEL_BITS_INLINE_MEMBER std::int16_t ReadBitShort() final { return BitShort(); }
    bool ReadBitShortAsBool() final { return BitShort() != 0; }
    double ReadBitThickness() override;
    DRAFTEL_BITS_INLINE_MEMBER std::uint8_t ReadByte() final { return RawByte(); }
    std::vector<std::uint8_t> ReadBytes(std::int64_t length) final;
    Color ReadCmColor(bool useTextStream = false) override;
    Color ReadColorByIndex() final;
    DateTime ReadDateTime() final;
    DRAFTEL_BITS_INLINE_MEMBER double ReadDouble() final { return RawDouble(); }
    Color ReadEnColor(Transparency& transparency, bool& isBookColor) override;
    DRAFTEL_BITS_INLINE_MEMBER std::int32_t ReadInt() final { return RawInt(); }
    std::uint64_t ReadModularChar() final;
    std::int32_t ReadModularShort() final;
    std::int16_t ReadObjectType() override;
    DRAFTEL_BITS_INLINE_MEMBER std::uint8_t ReadRawChar() final { return RawByte(); }
    DRAFTEL_BITS_INLINE_MEMBER std::int64_t ReadRawLong() final { return RawInt(); }
    std::uint64_t ReadRawULong() final { return rawValue<8>(); }
    std::vector<std::uint8_t> ReadSentinel() final { return ReadBytes(16); }
    DRAFTEL_BITS_INLINE_MEMBER std::int16_t ReadShort() final { return RawShort(); }
    std::int16_t ReadShort(const Vexutil::Converters::IEndianConverter& converter) final;
    std::int64_t ReadSignedModularChar() final;
    std::string ReadTextUnicode() override;
    TimeSpan ReadTimeSpan() final;
    std::uint32_t ReadUInt() final { return static_cast<std::uint32_t>(rawValue<4>()); }
    std::string ReadVariableText() override;
    std::uint16_t ResetShift() final;
    std::int64_t SetPositionByFlag(std::int64_t lastDataBit) final;
    void SetPositionInBits(std::int64_t position) final;

protected:
    // The next byte of the stream, without bit alignment.
    std::uint8_t fetch() { return stream_.ReadByte(); }
    // The next `N` bytes at the bit cursor, in stream order.
    template <std::size_t N>
    std::array<std::uint8_t, N> readRaw();
    // The next `N` bytes at the bit cursor as a little-endian number.
    template <std::size_t N>
    std::uint64_t rawValue();
    // `length` bytes at the bit cursor, into a buffer the reader keeps for the next such read: valid
    // until the next call. The length is checked against the bytes left first.
    std::span<const std::uint8_t> readTransient(std::int64_t length);
    // Bytes decoded as UTF-16 little-endian with every NUL character removed.
    static std::string decodeUtf16WithoutNul(std::span<const std::uint8_t> bytes);
    static std::string withoutNul(std::string text);

private:
    void readAtCursor(std::span<std::uint8_t> into);
    void requireBytes(std::uint64_t count) const;
    [[noreturn]] static void refuseBitLong();
    [[noreturn]] static void refuseHandleLength(int counter);
    [[noreturn]] static void refuseHandleCode(int code);
    [[noreturn]] static void refuseBitDouble();

    HugeMemoryStream stream_;
    Vexutil::Text::EncodingPtr encoding_;
    int bitShift_ = 0;
    std::uint8_t lastByte_ = 0;
    bool isEmpty_ = false;
    // Serves readTransient; grows to the longest such read and is kept.
    std::vector<std::uint8_t> transient_;
    // The encoding last found for a TU code-page byte (null: the drawing's own), so that texts of one
    // page do not look it up each time.
    int listedCodePage_ = -1;
    Vexutil::Text::EncodingPtr listedEncoding_;
};

template <std::size_t N>
std::array<std::uint8_t, N> DwgStreamReaderBase::readRaw() {
    std::array<std::uint8_t, N> bytes;
    readAtCursor(bytes);
    return bytes;
}

template <std::size_t N>
DRAFTEL_BITS_INLINE std::uint64_t DwgStreamReaderBase::rawValue() {
    static_assert(N >= 1 && N <= 8);
    // Checked and taken whole: a read past the end moves nothing.
    const std::uint8_t* bytes = stream_.Take(N);
    std::uint64_t value = 0;
    if (bitShift_ == 0) {
        for (std::size_t k = N; k-- > 0;) value = (value << 8) | bytes[k];
        return value;
    }
    const int shift = bitShift_;
    if constexpr (N == 8) {
        // The rest of the last byte and the next eight, as one 72-bit run shifted into place.
        std::uint64_t next;
        std::memcpy(&next, bytes, 8);
        next = __builtin_bswap64(next);
        const std::uint64_t run = (next >> (8 - shift)) | (static_cast<std::uint64_t>(lastByte_) << (56 + shift));
        lastByte_ = bytes[7];
        return __builtin_bswap64(run);
    }
    std::uint8_t previous = lastByte_;
    for (std::size_t k = 0; k < N; ++k) {
        const auto byte = static_cast<std::uint8_t>((previous << shift) | (bytes[k] >> (8 - shift)));
        value |= static_cast<std::uint64_t>(byte) << (8 * k);
        previous = bytes[k];
    }
    lastByte_ = previous;
    return value;
}

DRAFTEL_BITS_INLINE bool DwgStreamReaderBase::Bit() {
    if (bitShift_ == 0) {
        lastByte_ = fetch();
        bitShift_ = 1;
        return (lastByte_ & 0x80) != 0;
    }
    const bool bit = ((lastByte_ >> (7 - bitShift_)) & 1) != 0;
    bitShift_ = (bitShift_ + 1) & 7;
    return bit;
}

DRAFTEL_BITS_INLINE std::uint8_t DwgStreamReaderBase::TwoBits() {
    if (bitShift_ == 0) {
        lastByte_ = fetch();
        bitShift_ = 2;
        return static_cast<std::uint8_t>(lastByte_ >> 6);
    }
    if (bitShift_ == 7) {
        const auto high = static_cast<std::uint8_t>((lastByte_ & 1) << 1);
        lastByte_ = fetch();
        bitShift_ = 1;
        return static_cast<std::uint8_t>(high | (lastByte_ >> 7));
    }
    const auto value = static_cast<std::uint8_t>((lastByte_ >> (6 - bitShift_)) & 3);
    bitShift_ = (bitShift_ + 2) & 7;
    return value;
}

DRAFTEL_BITS_INLINE std::uint8_t DwgStreamReaderBase::RawByte() {
    const std::uint8_t next = fetch();
    if (bitShift_ == 0) return next;
    const auto value = static_cast<std::uint8_t>((lastByte_ << bitShift_) | (next >> (8 - bitShift_)));
    lastByte_ = next;
    return value;
}

inline std::int16_t DwgStreamReaderBase::BitShort() {
    switch (TwoBits()) {
        case 0: return RawShort();
        case 1: return RawByte();
        case 2: return 0;
        default: return 256;
    }
}

inline std::int32_t DwgStreamReaderBase::BitLong() {
    switch (TwoBits()) {
        case 0: return RawInt();
        case 1: return RawByte();
        case 2: return 0;
        default: refuseBitLong();
    }
}

inline double DwgStreamReaderBase::BitDouble() {
    switch (TwoBits()) {
        case 0: return RawDouble();
        case 1: return 1.0;
        case 2: return 0.0;
        default: refuseBitDouble();
    }
}

inline double DwgStreamReaderBase::BitDoubleWithDefault(double defaultValue) {
    auto image = std::bit_cast<std::uint64_t>(defaultValue);
    switch (TwoBits()) {
        case 0: return defaultValue;
        case 1:
            // The four low bytes replaced.
            image = (image & 0xFFFFFFFF00000000ull) | rawValue<4>();
            break;
        case 2: {
            // Bytes 4 and 5 first, then the four low bytes.
            const std::uint64_t middle = rawValue<2>();
            const std::uint64_t low = rawValue<4>();
            image = (image & 0xFFFF000000000000ull) | (middle << 32) | low;
            break;
        }
        default: return RawDouble();
    }
    return std::bit_cast<double>(image);
}

inline std::uint64_t DwgStreamReaderBase::Handle(std::uint64_t referenceHandle) {
    const std::uint8_t form = RawByte();
    const int code = form >> 4;
    const int counter = form & 0x0F;
    const auto counterValue = [&]() -> std::uint64_t {
        if (counter > 8) refuseHandleLength(counter);
        std::uint64_t value = 0;
        for (int k = 0; k < counter; ++k) value = (value << 8) | RawByte();
        return value;
    };
    switch (code) {
        case 0x0:
        case 0x1:
        case 0x2:
        case 0x3:
        case 0x4:
        case 0x5: return counterValue();
        case 0x6: return referenceHandle + 1;
        case 0x8: return referenceHandle - 1;
        case 0xA: return referenceHandle + counterValue();
        case 0xC: return referenceHandle - counterValue();
        default: refuseHandleCode(code);
    }
}

#undef DRAFTEL_BITS_INLINE
#undef DRAFTEL_BITS_INLINE_MEMBER

}  // namespace Draftel::IO::DWG::DwgStreamReaders

#pragma once

#include <array>
#include <memory>

#include "draftel/ACadVersion.h"
#include "draftel/io/dwg/streams/IDwgStreamReader.h"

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

    int BitShift() const override { return bitShift_; }
    const Vexutil::Text::EncodingPtr& Encoding() const override { return encoding_; }
    void SetEncoding(Vexutil::Text::EncodingPtr encoding) override;
    bool IsEmpty() const override { return isEmpty_; }
    std::int64_t Position() const override { return stream_.Position(); }
    void SetPosition(std::int64_t position) override;
    HugeMemoryStream& Stream() override { return stream_; }
    void Reset(HugeMemoryStream stream, Vexutil::Text::EncodingPtr encoding) override;

    void Advance(int offset) override;
    std::uint64_t HandleReference() override { return HandleReference(0); }
    std::uint64_t HandleReference(std::uint64_t referenceHandle) override;
    std::int64_t PositionInBits() const override;

    Vexmath::XY Read2BitDouble() override;
    Vexmath::XY Read2BitDoubleWithDefault(const Vexmath::XY& defaultValue) override;
    std::uint8_t Read2Bits() override;
    Vexmath::XY Read2RawDouble() override;
    Vexmath::XYZ Read3BitDouble() override;
    Vexmath::XYZ Read3BitDoubleWithDefault(const Vexmath::XYZ& defaultValue) override;
    Vexmath::XYZ Read3RawDouble() override;
    DateTime Read8BitJulianDate() override;
    bool ReadBit() override;
    std::int16_t ReadBitAsShort() override { return ReadBit() ? 1 : 0; }
    double ReadBitDouble() override;
    double ReadBitDoubleWithDefault(double defaultValue) override;
    Vexmath::XYZ ReadBitExtrusion() override;
    std::int32_t ReadBitLong() override;
    std::uint64_t ReadBitLongLong() override;
    std::int16_t ReadBitShort() override;
    bool ReadBitShortAsBool() override { return ReadBitShort() != 0; }
    double ReadBitThickness() override;
    std::uint8_t ReadByte() override;
    std::vector<std::uint8_t> ReadBytes(std::int64_t length) override;
    Color ReadCmColor(bool useTextStream = false) override;
    Color ReadColorByIndex() override;
    DateTime ReadDateTime() override;
    double ReadDouble() override;
    Color ReadEnColor(Transparency& transparency, bool& isBookColor) override;
    std::int32_t ReadInt() override;
    std::uint64_t ReadModularChar() override;
    std::int32_t ReadModularShort() override;
    std::int16_t ReadObjectType() override;
    std::uint8_t ReadRawChar() override { return ReadByte(); }
    std::int64_t ReadRawLong() override { return ReadInt(); }
    std::uint64_t ReadRawULong() override;
    std::vector<std::uint8_t> ReadSentinel() override { return ReadBytes(16); }
    std::int16_t ReadShort() override;
    std::int16_t ReadShort(const Vexutil::Converters::IEndianConverter& converter) override;
    std::int64_t ReadSignedModularChar() override;
    std::string ReadTextUnicode() override;
    TimeSpan ReadTimeSpan() override;
    std::uint32_t ReadUInt() override;
    std::string ReadVariableText() override;
    std::uint16_t ResetShift() override;
    std::int64_t SetPositionByFlag(std::int64_t lastDataBit) override;
    void SetPositionInBits(std::int64_t position) override;

protected:
    // The next byte of the stream, without bit alignment.
    std::uint8_t fetch() { return stream_.ReadByte(); }
    // The next `N` bytes at the bit cursor, in stream order.
    template <std::size_t N>
    std::array<std::uint8_t, N> readRaw();
    // Bytes decoded as UTF-16 little-endian with every NUL character removed.
    static std::string decodeUtf16WithoutNul(const std::vector<std::uint8_t>& bytes);
    static std::string withoutNul(std::string text);

private:
    std::uint8_t readByteAtCursor();
    void readAtCursor(std::span<std::uint8_t> into);
    void requireBytes(std::uint64_t count) const;

    HugeMemoryStream stream_;
    Vexutil::Text::EncodingPtr encoding_;
    int bitShift_ = 0;
    std::uint8_t lastByte_ = 0;
    bool isEmpty_ = false;
};

template <std::size_t N>
std::array<std::uint8_t, N> DwgStreamReaderBase::readRaw() {
    std::array<std::uint8_t, N> bytes;
    readAtCursor(bytes);
    return bytes;
}

}  // namespace Draftel::IO::DWG::DwgStreamReaders

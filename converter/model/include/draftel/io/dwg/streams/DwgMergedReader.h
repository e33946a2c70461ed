#pragma once

#include "draftel/io/dwg/streams/IDwgStreamReader.h"

namespace Draftel::IO::DWG {

// One reader over the three bit streams of an R2007+ object record (main data, strings, handles):
// numbers go to the main reader, handles to the handle reader and texts to the text reader (an empty
// text when that reader has no string data). Before R2007 the text reader is the main reader itself.
//
// The three readers belong to the caller and must outlive this one; each keeps its own position.
// Operations that have no single stream to act on are refused: Stream, SetPosition and
// SetPositionByFlag with InvalidOperationException; Read8BitJulianDate, ReadDouble, ReadInt,
// ReadUInt, the modular codings, ReadObjectType and the byte-order form of ReadShort with
// NotImplementedException.
class DwgMergedReader : public IDwgStreamReader {
public:
    DwgMergedReader(IDwgStreamReader& mainReader, IDwgStreamReader& textReader, IDwgStreamReader& handleReader);

    int BitShift() const override;
    const Vexutil::Text::EncodingPtr& Encoding() const override;
    // Sets the encoding of all three readers: main, text, handle.
    void SetEncoding(Vexutil::Text::EncodingPtr encoding) override;
    bool IsEmpty() const override { return false; }
    std::int64_t Position() const override;
    void SetPosition(std::int64_t position) override;
    HugeMemoryStream& Stream() override;
    // A merged reader has no stream of its own to start over.
    void Reset(HugeMemoryStream stream, Vexutil::Text::EncodingPtr encoding) override;

    void Advance(int offset) override;
    std::uint64_t HandleReference() override;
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
    std::int16_t ReadBitAsShort() override;
    double ReadBitDouble() override;
    double ReadBitDoubleWithDefault(double defaultValue) override;
    Vexmath::XYZ ReadBitExtrusion() override;
    std::int32_t ReadBitLong() override;
    std::uint64_t ReadBitLongLong() override;
    std::int16_t ReadBitShort() override;
    bool ReadBitShortAsBool() override;
    double ReadBitThickness() override;
    std::uint8_t ReadByte() override;
    std::vector<std::uint8_t> ReadBytes(std::int64_t length) override;
    // From R2004 (or when asked): the R2004 colour form from the main stream, its names from the
    // text stream; before that the main reader's own index colour.
    Color ReadCmColor(bool useTextStream = false) override;
    // The main reader's BS; its low 8 bits are the index.
    Color ReadColorByIndex() override;
    DateTime ReadDateTime() override;
    double ReadDouble() override;
    Color ReadEnColor(Transparency& transparency, bool& isBookColor) override;
    std::int32_t ReadInt() override;
    std::uint64_t ReadModularChar() override;
    std::int32_t ReadModularShort() override;
    std::int16_t ReadObjectType() override;
    std::uint8_t ReadRawChar() override;
    std::int64_t ReadRawLong() override;
    std::uint64_t ReadRawULong() override;
    std::vector<std::uint8_t> ReadSentinel() override;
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

private:
    IDwgStreamReader& mainReader_;
    IDwgStreamReader& textReader_;
    IDwgStreamReader& handleReader_;
};

}  // namespace Draftel::IO::DWG

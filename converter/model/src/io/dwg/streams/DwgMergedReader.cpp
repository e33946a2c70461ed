/*
 * Presents three readers as one, for objects whose plain data, texts and handles lie in separate
 * streams. Handle references go to the handle reader, texts to the text reader, and the other
 * supported reads to the main reader; ReadCmColor can draw on both main and text. Each reader
 * keeps its own cursor, so a read from one does not move the others. Position, bit shift and
 * encoding are reported from the main reader. The three readers must be positioned before they are
 * used here, since this class does not move the text and handle cursors except by reading.
 */
#include "draftel/io/dwg/streams/DwgMergedReader.h"

#include "CmColorValue.h"
#include "draftel/Exceptions.h"
#include "draftel/io/dwg/streams/DwgStreamReaderAC18.h"

namespace Draftel::IO::DWG {
namespace {

// Being noreturn, this lets methods that return a value or a reference consist of the call alone.
[[noreturn]] void refuseWithoutStream() {
    throw InvalidOperationException("Operation is not valid due to the current state of the object.");
}

[[noreturn]] void refuseNotImplemented() {
    throw NotImplementedException("The method or operation is not implemented.");
}

}  // namespace

// The readers are held by reference and not owned, so they must outlive this object.
DwgMergedReader::DwgMergedReader(IDwgStreamReader& mainReader, IDwgStreamReader& textReader,
                                 IDwgStreamReader& handleReader)
    : mainReader_(mainReader), textReader_(textReader), handleReader_(handleReader) {}

int DwgMergedReader::BitShift() const { return mainReader_.BitShift(); }
const Vexutil::Text::EncodingPtr& DwgMergedReader::Encoding() const { return mainReader_.Encoding(); }

void DwgMergedReader::SetEncoding(Vexutil::Text::EncodingPtr encoding) {
    // The pointer is copied for the first two readers and moved into the last; moving it earlier
    // would hand an empty pointer to the readers after it.
    mainReader_.SetEncoding(encoding);
    textReader_.SetEncoding(encoding);
    handleReader_.SetEncoding(std::move(encoding));
}

std::int64_t DwgMergedReader::Position() const { return mainReader_.Position(); }
// These operations concern a single underlying stream, and with three readers there is no single
// one to act on. They throw and leave the readers as they were.
void DwgMergedReader::SetPosition(std::int64_t) { refuseWithoutStream(); }
HugeMemoryStream& DwgMergedReader::Stream() { refuseWithoutStream(); }
void DwgMergedReader::Reset(HugeMemoryStream, Vexutil::Text::EncodingPtr) { refuseWithoutStream(); }
std::int64_t DwgMergedReader::SetPositionByFlag(std::int64_t) { refuseWithoutStream(); }

void DwgMergedReader::Advance(int offset) { mainReader_.Advance(offset); }
// Handles come from their own stream, so reading one leaves the main cursor in place and can be
// interleaved with data reads.
std::uint64_t DwgMergedReader::HandleReference() { return handleReader_.HandleReference(); }
std::uint64_t DwgMergedReader::HandleReference(std::uint64_t referenceHandle) {
    return handleReader_.HandleReference(referenceHandle);
}
std::int64_t DwgMergedReader::PositionInBits() const { return mainReader_.PositionInBits(); }
// Moves the main reader alone; texts and handles continue from where their readers stand.
void DwgMergedReader::SetPositionInBits(std::int64_t position) { mainReader_.SetPositionInBits(position); }

Vexmath::XY DwgMergedReader::Read2BitDouble() { return mainReader_.Read2BitDouble(); }
Vexmath::XY DwgMergedReader::Read2BitDoubleWithDefault(const Vexmath::XY& defaultValue) {
    return mainReader_.Read2BitDoubleWithDefault(defaultValue);
}
std::uint8_t DwgMergedReader::Read2Bits() { return mainReader_.Read2Bits(); }
Vexmath::XY DwgMergedReader::Read2RawDouble() { return mainReader_.Read2RawDouble(); }
Vexmath::XYZ DwgMergedReader::Read3BitDouble() { return mainReader_.Read3BitDouble(); }
Vexmath::XYZ DwgMergedReader::Read3BitDoubleWithDefault(const Vexmath::XYZ& defaultValue) {
    return mainReader_.Read3BitDoubleWithDefault(defaultValue);
}
Vexmath::XYZ DwgMergedReader::Read3RawDouble() { return mainReader_.Read3RawDouble(); }
bool DwgMergedReader::ReadBit() { return mainReader_.ReadBit(); }
std::int16_t DwgMergedReader::ReadBitAsShort() { return mainReader_.ReadBitAsShort(); }
double DwgMergedReader::ReadBitDouble() { return mainReader_.ReadBitDouble(); }
double DwgMergedReader::ReadBitDoubleWithDefault(double defaultValue) {
    return mainReader_.ReadBitDoubleWithDefault(defaultValue);
}
Vexmath::XYZ DwgMergedReader::ReadBitExtrusion() { return mainReader_.ReadBitExtrusion(); }
std::int32_t DwgMergedReader::ReadBitLong() { return mainReader_.ReadBitLong(); }
std::uint64_t DwgMergedReader::ReadBitLongLong() { return mainReader_.ReadBitLongLong(); }
std::int16_t DwgMergedReader::ReadBitShort() { return mainReader_.ReadBitShort(); }
bool DwgMergedReader::ReadBitShortAsBool() { return mainReader_.ReadBitShortAsBool(); }
double DwgMergedReader::ReadBitThickness() { return mainReader_.ReadBitThickness(); }
std::uint8_t DwgMergedReader::ReadByte() { return mainReader_.ReadByte(); }
std::vector<std::uint8_t> DwgMergedReader::ReadBytes(std::int64_t length) { return mainReader_.ReadBytes(length); }
std::uint8_t DwgMergedReader::ReadRawChar() { return mainReader_.ReadRawChar(); }
std::int64_t DwgMergedReader::ReadRawLong() { return mainReader_.ReadRawLong(); }
std::uint64_t DwgMergedReader::ReadRawULong() { return mainReader_.ReadRawULong(); }
// Forwarded, whereas the overload that takes an endian converter is refused below.
std::int16_t DwgMergedReader::ReadShort() { return mainReader_.ReadShort(); }
std::vector<std::uint8_t> DwgMergedReader::ReadSentinel() { return mainReader_.ReadSentinel(); }
// Both out parameters are filled in by the main reader.
Color DwgMergedReader::ReadEnColor(Transparency& transparency, bool& isBookColor) {
    return mainReader_.ReadEnColor(transparency, isBookColor);
}
DateTime DwgMergedReader::ReadDateTime() { return mainReader_.ReadDateTime(); }
TimeSpan DwgMergedReader::ReadTimeSpan() { return mainReader_.ReadTimeSpan(); }
std::uint16_t DwgMergedReader::ResetShift() { return mainReader_.ResetShift(); }

// Reads not offered on merged streams; they throw before a cursor has moved.
DateTime DwgMergedReader::Read8BitJulianDate() { refuseNotImplemented(); }
double DwgMergedReader::ReadDouble() { refuseNotImplemented(); }
std::int32_t DwgMergedReader::ReadInt() { refuseNotImplemented(); }
std::uint32_t DwgMergedReader::ReadUInt() { refuseNotImplemented(); }
std::uint64_t DwgMergedReader::ReadModularChar() { refuseNotImplemented(); }
std::int64_t DwgMergedReader::ReadSignedModularChar() { refuseNotImplemented(); }
std::int32_t DwgMergedReader::ReadModularShort() { refuseNotImplemented(); }
std::int16_t DwgMergedReader::ReadObjectType() { refuseNotImplemented(); }
std::int16_t DwgMergedReader::ReadShort(const Vexutil::Converters::IEndianConverter&) { refuseNotImplemented(); }

std::string DwgMergedReader::ReadVariableText() {
    // An empty text reader has no length field to read, so the text is empty and no cursor moves.
    if (textReader_.IsEmpty()) return "";
    return textReader_.ReadVariableText();
}

std::string DwgMergedReader::ReadTextUnicode() {
    if (textReader_.IsEmpty()) return "";
    return textReader_.ReadTextUnicode();
}

Color DwgMergedReader::ReadColorByIndex() {
    // Keeps just the low byte of the index, so a stored 0x0107 gives colour 7; DwgStreamReaderBase
    // passes on the full 16 bits.
    return Color(static_cast<std::int16_t>(mainReader_.ReadBitShort() & 0xFF));
}

Color DwgMergedReader::ReadCmColor(bool useTextStream) {
    // A main reader that is not a DwgStreamReaderAC18, or derived from it, decodes the colour
    // itself unless useTextStream asks for the long layout. For an AC18 reader the layout is read
    // here instead of being forwarded, because its own ReadCmColor would look for the names in the
    // main stream.
    if (dynamic_cast<DwgStreamReaderAC18*>(&mainReader_) == nullptr && !useTextStream) {
        return mainReader_.ReadCmColor(false);
    }
    // The value is not used, but it has to be read to bring the cursor to the colour value.
    mainReader_.ReadBitShort();
    const auto value = static_cast<std::uint32_t>(mainReader_.ReadBitLong());
    const std::uint8_t flags = mainReader_.ReadByte();
    const Color color = Internal::ColorFromCmValue(value);
    // The names are dropped, yet they must be read in this order, or the next text read would
    // return a colour name.
    if ((flags & 1) != 0) ReadVariableText();  // colour name, from the text stream
    if ((flags & 2) != 0) ReadVariableText();  // book name
    return color;
}

}  // namespace Draftel::IO::DWG

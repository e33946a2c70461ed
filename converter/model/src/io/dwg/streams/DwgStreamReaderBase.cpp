/*
 * Reads values packed bit by bit from a byte stream, where a field may start in the middle of a
 * byte. The cursor is made of the stream position, bitShift_ and lastByte_: when bitShift_ is not
 * 0, lastByte_ is the partly used byte and the stream already stands behind it. Methods that move
 * the cursor must keep the three in step. Create picks the reader for a drawing version, and the
 * derived readers replace the reads whose layout differs. Longer values are put together from the
 * small bit and byte reads, in stream order.
 */
#include "draftel/io/dwg/streams/DwgStreamReaderBase.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "JulianDate.h"
#include "draftel/Exceptions.h"
#include "draftel/Exceptions/CadNotSupportedException.h"
#include "draftel/Exceptions/DwgException.h"
#include "draftel/io/dwg/streams/DwgStreamReaderAC12.h"
#include "draftel/io/dwg/streams/DwgStreamReaderAC15.h"
#include "draftel/io/dwg/streams/DwgStreamReaderAC18.h"
#include "draftel/io/dwg/streams/DwgStreamReaderAC21.h"
#include "draftel/io/dwg/streams/DwgStreamReaderAC24.h"
#include "draftel/io/UnicodeEncodings.h"

namespace Draftel::IO::DWG::DwgStreamReaders {
namespace {

// Stands in wherever a null encoding is passed, so that encoding_ can be used without a check.
const Vexutil::Text::EncodingPtr& utf8() {
    static const Vexutil::Text::EncodingPtr encoding = std::make_shared<Vexutil::Text::Utf8Encoding>();
    return encoding;
}

// The longest codings whose every group still lands inside the 64-bit result.
constexpr int maxModularCharBytes = 10;  // groups at shifts 0, 7, ..., 63
constexpr int maxModularShortPairs = 3;  // groups at shifts 0, 15, 30

}  // namespace

DwgStreamReaderBase::DwgStreamReaderBase(HugeMemoryStream stream, Vexutil::Text::EncodingPtr encoding)
    : stream_(std::move(stream)), encoding_(encoding ? std::move(encoding) : utf8()) {}

// Reading starts where the given stream stands, as it is not rewound. The bit state belongs to the
// old stream and must be cleared with it.
void DwgStreamReaderBase::Reset(HugeMemoryStream stream, Vexutil::Text::EncodingPtr encoding) {
    stream_ = std::move(stream);
    encoding_ = encoding ? std::move(encoding) : utf8();
    bitShift_ = 0;
    lastByte_ = 0;
    isEmpty_ = false;
}

// Unlike Reset, this starts at the beginning of the stream and keeps the current encoding.
void DwgStreamReaderBase::Restart(const HugeMemoryStream& stream) {
    stream_ = stream;
    stream_.SetPosition(0);
    bitShift_ = 0;
    lastByte_ = 0;
    isEmpty_ = false;
}

std::unique_ptr<IDwgStreamReader> DwgStreamReaderBase::GetStreamHandler(ACadVersion version, HugeMemoryStream stream,
                                                                        Vexutil::Text::EncodingPtr encoding,
                                                                        bool resetPosition) {
    // Must come before the stream is moved into Create; without it, reading starts at the stream's
    // current position.
    if (resetPosition) stream.SetPosition(0);
    return Create(version, std::move(stream), std::move(encoding));
}

std::unique_ptr<DwgStreamReaderBase> DwgStreamReaderBase::Create(ACadVersion version, HugeMemoryStream stream,
                                                                 Vexutil::Text::EncodingPtr encoding) {
    switch (version) {
        case ACadVersion::AC1012:
        case ACadVersion::AC1014: return std::make_unique<DwgStreamReaderAC12>(std::move(stream), std::move(encoding));
        case ACadVersion::AC1015: return std::make_unique<DwgStreamReaderAC15>(std::move(stream), std::move(encoding));
        case ACadVersion::AC1018: return std::make_unique<DwgStreamReaderAC18>(std::move(stream), std::move(encoding));
        case ACadVersion::AC1021: return std::make_unique<DwgStreamReaderAC21>(std::move(stream), std::move(encoding));
        case ACadVersion::AC1024:
        case ACadVersion::AC1027:
        case ACadVersion::AC1032: return std::make_unique<DwgStreamReaderAC24>(std::move(stream), std::move(encoding));
        default: break;
    }
    const auto value = static_cast<std::int16_t>(version);
    // Compares the numeric values of the enumeration, so it depends on their order: versions from
    // Unknown to AC1009 are named in the exception, others get the general one.
    if (value >= static_cast<std::int16_t>(ACadVersion::Unknown) && value <= static_cast<std::int16_t>(ACadVersion::AC1009)) {
        throw Exceptions::CadNotSupportedException(version);
    }
    throw Exceptions::CadNotSupportedException();
}

void DwgStreamReaderBase::SetEncoding(Vexutil::Text::EncodingPtr encoding) {
    encoding_ = encoding ? std::move(encoding) : utf8();
}

void DwgStreamReaderBase::SetPosition(std::int64_t position) {
    // The length itself is a valid position, the end of the stream.
    if (position < 0 || position > stream_.Length()) {
        throw Exceptions::DwgException("Position " + std::to_string(position) + " lies outside the stream of " +
                                       std::to_string(stream_.Length()) + " bytes");
    }
    stream_.SetPosition(position);
    bitShift_ = 0;
}

std::int64_t DwgStreamReaderBase::PositionInBits() const {
    std::int64_t bits = stream_.Position() * 8;
    // A partly used byte has already been fetched, so its unread bits are taken off: stream
    // position 5 with a shift of 3 is 40 - 5 = bit 35.
    if (bitShift_ > 0) bits -= 8 - bitShift_;
    return bits;
}

// The inverse of PositionInBits: bit 35 gives byte 4 and a shift of 3, and fetching byte 4 leaves
// the stream at 5.
void DwgStreamReaderBase::SetPositionInBits(std::int64_t position) {
    if (position < 0 || (position >> 3) > stream_.Length()) {
        throw Exceptions::DwgException("Bit position " + std::to_string(position) + " lies outside the stream of " +
                                       std::to_string(stream_.Length()) + " bytes");
    }
    stream_.SetPosition(position >> 3);
    bitShift_ = static_cast<int>(position & 7);
    // Inside a byte the next read takes its first bits from lastByte_, so that byte has to be
    // loaded now.
    if (bitShift_ != 0) lastByte_ = fetch();
}

// Skips whole bytes and keeps the bit shift. For an offset of 4 the stream jumps 3 bytes and
// RawByte reads the fourth, which also brings lastByte_ up to date for a shifted cursor.
void DwgStreamReaderBase::Advance(int offset) {
    if (offset > 1) {
        const std::int64_t target = stream_.Position() + offset - 1;
        if (target > stream_.Length()) throw EndOfStreamException();
        stream_.SetPosition(target);
    }
    RawByte();
}

void DwgStreamReaderBase::refuseBitLong() { throw Draftel::Exception("Failed to read ReadBitLong"); }

void DwgStreamReaderBase::refuseBitDouble() {
    throw Exceptions::DwgException(std::string("Failed to read ") + "ReadBitDouble");
}

// Holds at a shifted cursor too: the first bits come from lastByte_, so n output bytes still take
// exactly n bytes from the stream.
void DwgStreamReaderBase::requireBytes(std::uint64_t count) const {
    if (static_cast<std::uint64_t>(stream_.Remaining()) < count) throw EndOfStreamException();
}

// Fills the span from the cursor, aligned or not, and leaves bitShift_ unchanged. The public
// readers check the number of bytes before calling it.
void DwgStreamReaderBase::readAtCursor(std::span<std::uint8_t> into) {
    const std::size_t count = into.size();
    const std::uint8_t* bytes = stream_.Take(count);
    if (count == 0) return;
    if (bitShift_ == 0) {
        std::memcpy(into.data(), bytes, count);
        return;
    }
    // Each output byte is the rest of one stream byte and the start of the next; eight at a time,
    // as the 72 bits of the byte before and the next eight, shifted.
    const int shift = bitShift_;
    std::uint8_t previous = lastByte_;
    std::size_t k = 0;
    for (; k + 8 <= count; k += 8) {
        std::uint64_t next;
        std::memcpy(&next, bytes + k, 8);
        // The swap puts the first stream byte at the top of the word on a little-endian machine,
        // so that shifting moves bits across bytes in stream order; the second swap restores the
        // byte order for storing.
        next = __builtin_bswap64(next);
        // With a shift of 3, the low 5 bits of the previous byte land at the top and the next 59
        // bits fill the rest.
        const std::uint64_t out = (next >> (8 - shift)) | (static_cast<std::uint64_t>(previous) << (56 + shift));
        const std::uint64_t stored = __builtin_bswap64(out);
        std::memcpy(into.data() + k, &stored, 8);
        previous = bytes[k + 7];
    }
    for (; k < count; ++k) {
        // With a shift of 3, previous 0xB5 and next 0x60 give 0xA8 | 0x03 = 0xAB.
        into[k] = static_cast<std::uint8_t>((previous << shift) | (bytes[k] >> (8 - shift)));
        previous = bytes[k];
    }
    // The last stream byte is still partly unread; without this the next read would take its
    // leading bits from an old byte.
    lastByte_ = previous;
}

std::vector<std::uint8_t> DwgStreamReaderBase::ReadBytes(std::int64_t length) {
    if (length < 0) throw ArgumentOutOfRangeException("length", "Length cannot be negative.");
    // Checked before allocating: a length from a damaged file must not reserve memory it cannot fill.
    requireBytes(static_cast<std::uint64_t>(length));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    readAtCursor(bytes);
    return bytes;
}

// Returns a view into transient_, a buffer that grows as needed and is reused. The next call
// overwrites it and may reallocate it, so the bytes must be decoded or copied before then.
std::span<const std::uint8_t> DwgStreamReaderBase::readTransient(std::int64_t length) {
    if (length < 0) throw ArgumentOutOfRangeException("length", "Length cannot be negative.");
    requireBytes(static_cast<std::uint64_t>(length));
    const auto size = static_cast<std::size_t>(length);
    if (transient_.size() < size) transient_.resize(size);
    const std::span<std::uint8_t> bytes(transient_.data(), size);
    readAtCursor(bytes);
    return bytes;
}

std::int16_t DwgStreamReaderBase::ReadShort(const Vexutil::Converters::IEndianConverter& converter) {
    const auto bytes = readRaw<2>();
    return converter.ToInt16(bytes);
}

Vexmath::XY DwgStreamReaderBase::Read2RawDouble() {
    const double x = RawDouble();
    const double y = RawDouble();
    return {x, y};
}

Vexmath::XYZ DwgStreamReaderBase::Read3RawDouble() {
    const double x = RawDouble();
    const double y = RawDouble();
    const double z = RawDouble();
    return {x, y, z};
}

std::uint64_t DwgStreamReaderBase::ReadBitLongLong() {
    // Three bits, highest first, give the number of bytes that follow, lowest first: 010 and then
    // 34 12 is 0x1234. A count of 0 gives 0, and the maximum of 7 stays within 64 bits.
    unsigned count = 0;
    for (int k = 0; k < 3; ++k) count = (count << 1) | (Bit() ? 1u : 0u);
    std::uint64_t value = 0;
    for (unsigned k = 0; k < count; ++k) value |= static_cast<std::uint64_t>(RawByte()) << (8 * k);
    return value;
}

Vexmath::XY DwgStreamReaderBase::Read2BitDouble() {
    const double x = ReadBitDouble();
    const double y = ReadBitDouble();
    return {x, y};
}

Vexmath::XYZ DwgStreamReaderBase::Read3BitDouble() {
    const double x = ReadBitDouble();
    const double y = ReadBitDouble();
    const double z = ReadBitDouble();
    return {x, y, z};
}

// Each component falls back on its own default, so x may be taken over while y is read.
Vexmath::XY DwgStreamReaderBase::Read2BitDoubleWithDefault(const Vexmath::XY& defaultValue) {
    const double x = ReadBitDoubleWithDefault(defaultValue.X);
    const double y = ReadBitDoubleWithDefault(defaultValue.Y);
    return {x, y};
}

Vexmath::XYZ DwgStreamReaderBase::Read3BitDoubleWithDefault(const Vexmath::XYZ& defaultValue) {
    const double x = ReadBitDoubleWithDefault(defaultValue.X);
    const double y = ReadBitDoubleWithDefault(defaultValue.Y);
    const double z = ReadBitDoubleWithDefault(defaultValue.Z);
    return {x, y, z};
}

// The plain forms, without a leading bit; DwgStreamReaderAC15 has the shortened ones.
double DwgStreamReaderBase::ReadBitThickness() { return ReadBitDouble(); }
Vexmath::XYZ DwgStreamReaderBase::ReadBitExtrusion() { return Read3BitDouble(); }

// Seven bits per byte, lowest group first, with the top bit set while more follow: 82 24 gives 2 +
// (0x24 << 7) = 4610.
std::uint64_t DwgStreamReaderBase::ReadModularChar() {
    std::uint64_t value = 0;
    for (int k = 0; k < maxModularCharBytes; ++k) {
        const std::uint8_t b = RawByte();
        value |= static_cast<std::uint64_t>(b & 0x7F) << (7 * k);
        if ((b & 0x80) == 0) return value;
    }
    throw Exceptions::DwgException("Modular char longer than " + std::to_string(maxModularCharBytes) + " bytes");
}

// Like ReadModularChar, but the last byte gives up bit 0x40 for the sign and holds just six value
// bits: 85 4B is 5 + (11 << 7) = 1413, negated to -1413.
std::int64_t DwgStreamReaderBase::ReadSignedModularChar() {
    std::uint64_t value = 0;
    for (int k = 0; k < maxModularCharBytes; ++k) {
        const std::uint8_t b = RawByte();
        const int shift = 7 * k;
        if ((b & 0x80) != 0) {
            value |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            continue;
        }
        value |= static_cast<std::uint64_t>(b & 0x3F) << shift;
        // Negated in unsigned arithmetic: defined for every accumulated value.
        return static_cast<std::int64_t>((b & 0x40) != 0 ? std::uint64_t{0} - value : value);
    }
    throw Exceptions::DwgException("Signed modular char longer than " + std::to_string(maxModularCharBytes) +
                                   " bytes");
}

// Groups of 15 bits, each stored low byte first, with the top bit of the high byte set while more
// follow: 01 80 02 00 gives 1 + (2 << 15) = 65537. Bits of the third pair above bit 31 are dropped
// by the cast.
std::int32_t DwgStreamReaderBase::ReadModularShort() {
    std::uint64_t value = 0;
    for (int k = 0; k < maxModularShortPairs; ++k) {
        const std::uint8_t low = RawByte();
        const std::uint8_t high = RawByte();
        value |= (static_cast<std::uint64_t>(low) | static_cast<std::uint64_t>(high & 0x7F) << 8) << (15 * k);
        if ((high & 0x80) == 0) return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }
    throw Exceptions::DwgException("Modular short longer than " + std::to_string(maxModularShortPairs) + " pairs");
}

void DwgStreamReaderBase::refuseHandleLength(int counter) {
    throw Exceptions::DwgException("[HandleReference] handle of " + std::to_string(counter) +
                                   " bytes does not fit 64 bits");
}

void DwgStreamReaderBase::refuseHandleCode(int code) {
    throw Exceptions::DwgException("[HandleReference] invalid reference code with value: " + std::to_string(code));
}

Color DwgStreamReaderBase::ReadColorByIndex() { return Color(BitShort()); }

Color DwgStreamReaderBase::ReadCmColor(bool /*useTextStream*/) { return Color(BitShort()); }

// The colour is a plain index here, so nothing is read for the out parameters and they get fixed
// values.
Color DwgStreamReaderBase::ReadEnColor(Transparency& transparency, bool& isBookColor) {
    const Color color(BitShort());
    transparency = Transparency::ByLayer;
    isBookColor = false;
    return color;
}

std::int16_t DwgStreamReaderBase::ReadObjectType() { return BitShort(); }

// Removes NULs throughout the text, not just at its end.
std::string DwgStreamReaderBase::withoutNul(std::string text) {
    if (text.find('\0') != std::string::npos) text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    return text;
}

std::string DwgStreamReaderBase::decodeUtf16WithoutNul(std::span<const std::uint8_t> bytes) {
    static const Vexutil::Text::Utf16Encoding utf16;
    // NULs are removed after decoding, because single zero bytes are half of ordinary characters
    // in UTF-16.
    return withoutNul(utf16.Decode(bytes));
}

std::string DwgStreamReaderBase::ReadVariableText() {
    const std::int16_t length = BitShort();
    // The length is a signed count of bytes; a negative one is taken as empty text, and nothing
    // beyond the length is read.
    if (length <= 0) return "";
    return withoutNul(encoding_->Decode(readTransient(length)));
}

std::string DwgStreamReaderBase::ReadTextUnicode() {
    const std::int16_t length = RawShort();
    // Read before the length is tested, so the cursor passes the code page byte even when the text
    // is empty. A negative length is refused by readTransient.
    const std::uint8_t codePage = RawByte();
    if (length == 0) return "";
    const std::span<const std::uint8_t> bytes = readTransient(length);
    // The code-page byte names no page the platform lists only for 37 (EBCDIC); such a text is read
    // in the drawing's own encoding.
    if (codePage != listedCodePage_) {
        listedEncoding_ = Vexutil::Text::TextEncoding::GetListedEncoding(static_cast<Vexutil::Text::CodePage>(codePage));
        listedCodePage_ = codePage;
    }
    return (listedEncoding_ ? listedEncoding_ : encoding_)->Decode(bytes);
}

// Takes both fields as raw 32-bit integers, where ReadDateTime takes them as bit-coded longs; the
// day comes first in both.
DateTime DwgStreamReaderBase::Read8BitJulianDate() {
    const std::int32_t day = RawInt();
    const std::int32_t milliseconds = RawInt();
    return Internal::JulianDateToLocalTime(day, milliseconds);
}

DateTime DwgStreamReaderBase::ReadDateTime() {
    const std::int32_t day = BitLong();
    const std::int32_t milliseconds = BitLong();
    return Internal::JulianDateToLocalTime(day, milliseconds);
}

TimeSpan DwgStreamReaderBase::ReadTimeSpan() {
    const std::int32_t days = BitLong();
    const std::int32_t milliseconds = BitLong();
    return Internal::DaysAndMillisecondsToTimeSpan(days, milliseconds);
}

// Gives up the unread bits of the current byte and reads the next two whole bytes, low byte first:
// 34 12 is 0x1234.
std::uint16_t DwgStreamReaderBase::ResetShift() {
    bitShift_ = 0;
    const std::uint8_t low = fetch();
    const std::uint8_t high = fetch();
    return static_cast<std::uint16_t>(low | (high << 8));
}

// Finds the start of a data block from its end. The bit at lastDataBit tells whether there is a
// block; if so, its size in bits lies just before that bit and the data just before the size. With
// lastDataBit 1000 and a size of 200, the size field starts at 984 and the data at 784.
std::int64_t DwgStreamReaderBase::SetPositionByFlag(std::int64_t lastDataBit) {
    SetPositionInBits(lastDataBit);
    if (!Bit()) {
        // The cursor goes to the end of the stream, and the mark stays until Reset or Restart.
        isEmpty_ = true;
        stream_.SetPosition(stream_.Length());
        bitShift_ = 0;
        return lastDataBit;
    }
    std::int64_t sizeEnd = lastDataBit - 16;
    SetPositionInBits(sizeEnd);
    std::int64_t size = static_cast<std::uint16_t>(RawShort());
    // The top bit says that 16 more bits lie in front of this field, holding the part of the size
    // above 15 bits: 0x8005 with 1 in front gives 5 + 32768 = 32773.
    if ((size & 0x8000) != 0) {
        sizeEnd -= 16;
        SetPositionInBits(sizeEnd);
        const std::int64_t high = static_cast<std::uint16_t>(RawShort());
        size = (size & 0x7FFF) + (high << 15);
    }
    const std::int64_t start = sizeEnd - size;
    // A size larger than the bits in front of it makes start negative, which SetPositionInBits
    // refuses with an exception.
    SetPositionInBits(start);
    return start;
}

}  // namespace Draftel::IO::DWG::DwgStreamReaders

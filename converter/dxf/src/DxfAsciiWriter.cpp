/*
 * Produces the text form of DXF: each pair is a code line and a value line, both ended by CR LF,
 * gathered in one buffer that is encoded and passed to the stream when it is large enough. The
 * typed write methods lay the common pairs straight into the buffer and leave other combinations
 * to the base class; writeDxfCode and writeValue are the general way. While a record is open,
 * reaching the size limit does not push the buffer, so that EndRecord can still cut the record
 * out. Close ends the output, and writing after it throws.
 */
#include "draftel/dxf/DxfAsciiWriter.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "DxfValueConversion.h"
#include "draftel/Exceptions.h"
#include "draftel/NumberFormat.h"
#include "draftel/dxf/DxfException.h"

namespace Draftel::IO {

namespace {

// Text is encoded and passed on in pieces of about this size, always at the end of a line.
constexpr std::size_t BufferSize = 64 * 1024;
// Bytes per line of binary data; at two hex digits each, a full piece makes a line of 254
// characters.
constexpr std::size_t ChunkPiece = 127;

// Writes the high half of each byte first, so 0x4F becomes "4F" and 0x05 keeps its leading zero.
std::string hexBytes(const std::uint8_t* bytes, std::size_t count) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0x0F];
    }
    return out;
}

}  // namespace

DxfAsciiWriter::DxfAsciiWriter(std::shared_ptr<std::ostream> stream, Vexutil::Text::EncodingPtr encoding)
    : stream_(std::move(stream)), encoding_(std::move(encoding)) {
    if (!stream_) throw ArgumentNullException("stream");
    if (!encoding_) throw ArgumentNullException("encoding");
    // Encodes all 128 ASCII characters once to learn whether the encoding leaves them unchanged.
    // If it does, pushBuffer can send a buffer of plain ASCII without encoding it.
    std::string everyAscii;
    for (int c = 0; c < 0x80; ++c) everyAscii.push_back(static_cast<char>(c));
    const std::vector<std::uint8_t> encoded = encoding_->Encode(everyAscii);
    asciiTransparent_ = std::string(encoded.begin(), encoded.end()) == everyAscii;
}

// Errors of the last write are swallowed here; a caller that must know about them has to call
// Close itself first.
DxfAsciiWriter::~DxfAsciiWriter() { Dispose(); }

// Pads the code to at least three characters: 5 gives two spaces and "5", 70 gives one space and
// "70", and 1071 stays as it is.
std::string DxfAsciiWriter::CodeLine(int code) {
    const std::string number = std::to_string(code);
    if (code < 10) return "  " + number;
    if (code < 100) return " " + number;
    return number;
}

std::string DxfAsciiWriter::RealText(double value, const std::optional<int>& decimalPrecision) {
    return decimalPrecision ? FormatFixedNumber(value, *decimalPrecision) : FormatRoundTripNumber(value);
}

namespace {

// The code lines of every group code in use, laid out once with the kind of value the code carries:
// one is written for every value.
class AsciiCodeLines {
public:
    // The table covers codes 0 to 1071; other codes are laid out when they are written.
    static constexpr int Count = 1072;
    struct Line {
        char Text[8];  // with its CR LF: at most "1071\r\n", copied as 8 characters
        std::uint8_t Length;
        GroupCodeValueType Kind;
    };

    AsciiCodeLines() {
        for (int code = 0; code < Count; ++code) {
            Line& line = lines_[static_cast<std::size_t>(code)];
            char text[16];
            const std::size_t length = layOut(code, text);
            std::memcpy(line.Text, text, length);
            line.Text[length] = '\r';
            line.Text[length + 1] = '\n';
            line.Length = static_cast<std::uint8_t>(length + 2);
            line.Kind = GroupCodeValue::TransformValue(code);
        }
    }
    // The line of a code, or null for a code past the table.
    const Line* Find(int code) const {
        // The cast turns a negative code into a very large number, so one comparison rejects both
        // ends of the range.
        return static_cast<unsigned>(code) < static_cast<unsigned>(Count) ? &lines_[static_cast<std::size_t>(code)] : nullptr;
    }
    // The layout of CodeLine, without building a string.
    static std::size_t layOut(int code, char (&text)[16]) {
        // Both spaces are set first and the digits start after the padding. For 70 the padding is
        // 1, so the digits begin at text[1] and the length is 3.
        text[0] = ' ';
        text[1] = ' ';
        const std::size_t padding = code < 10 ? 2 : code < 100 ? 1 : 0;
        return static_cast<std::size_t>(std::to_chars(text + padding, text + sizeof text, code).ptr - text);
    }

private:
    Line lines_[Count];
};

// Filled once during static initialization and only read afterwards, so all writers share it
// without locking.
const AsciiCodeLines codeLines;

}  // namespace

void DxfAsciiWriter::writeDxfCode(int code) {
    if (const AsciiCodeLines::Line* line = codeLines.Find(code)) {
        // The stored line already ends in CR LF and writeLine adds its own, so the last two
        // characters are left off.
        writeLine(std::string_view(line->Text, line->Length - 2u));
        return;
    }
    char text[16];
    writeLine(std::string_view(text, AsciiCodeLines::layOut(code, text)));
}

void DxfAsciiWriter::writeValue(int code, const DxfStreamValue& value) {
    using Kind = GroupCodeValueType;
    // The group code, not the type held in the value, decides the format; the conversions bring
    // the value to the type the code calls for.
    switch (GroupCodeValue::TransformValue(code)) {
        case Kind::Double:
        case Kind::Point3D:
        case Kind::ExtendedDataDouble:
        {
            const double real = DxfValueConversion::ToDouble(code, value);
            if (DecimalPrecision) {
                writeLine(FormatFixedNumber(real, *DecimalPrecision));
            } else {
                writeLine(RoundTripNumberText(real).View());
            }
            return;
        }
        case Kind::Byte:
        case Kind::Int16:
        case Kind::ExtendedDataInt16:
        case Kind::Bool:
            writeLine(std::to_string(DxfValueConversion::ToInt16(code, value)));
            return;
        case Kind::Int32:
        case Kind::ExtendedDataInt32:
            writeLine(std::to_string(DxfValueConversion::ToInt32(code, value)));
            return;
        case Kind::Int64:
            writeLine(std::to_string(DxfValueConversion::ToInt64(code, value)));
            return;
        case Kind::Handle:
        case Kind::ObjectId:
        case Kind::ExtendedDataHandle:
            writeLine(DxfValueConversion::HandleText(DxfValueConversion::ToHandle(code, value)));
            return;
        case Kind::Chunk:
        case Kind::ExtendedDataChunk: {
            const auto& bytes = DxfValueConversion::ToBytes(code, value);
            // The base leaves out empty chunks before their code line; nothing can reach here empty.
            for (std::size_t offset = 0; offset < bytes.size(); offset += ChunkPiece) {
                // The first piece follows the code line written before this call, so only later
                // pieces repeat it: 300 bytes make three value lines and two code lines here.
                if (offset > 0) writeLine(CodeLine(code));
                writeLine(hexBytes(bytes.data() + offset, std::min(ChunkPiece, bytes.size() - offset)));
            }
            return;
        }
        default:
            writeLine(DxfValueConversion::ToText(code, value));
            return;
    }
}

// The slow path of room: grows the buffer to the largest of twice its size, the exact need and 128
// KiB. Resizing can move the buffer, so pointers obtained earlier must not be used afterwards.
char* DxfAsciiWriter::makeRoom(std::size_t size) {
    if (closed_) throw InvalidOperationException("The DXF stream is closed.");
    if (buffer_.size() - used_ < size) buffer_.resize(std::max({buffer_.size() * 2, used_ + size, BufferSize * 2}));
    return buffer_.data() + used_;
}

// Reserves space without moving used_. The caller must finish the pair with endPair before asking
// for room again, or the next pair would start at the same place.
[[gnu::always_inline]] inline char* DxfAsciiWriter::room(std::size_t size) {
    if (closed_ || buffer_.size() - used_ < size) [[unlikely]] return makeRoom(size);
    return buffer_.data() + used_;
}

// Takes the position just past the value, which must lie in buffer_ with two bytes to spare, and
// works out the new fill level from it.
[[gnu::always_inline]] inline void DxfAsciiWriter::endPair(char* end) {
    end[0] = '\r';
    end[1] = '\n';
    used_ = static_cast<std::size_t>(end + 2 - buffer_.data());
    if (used_ >= BufferSize && recordStarts_.empty()) pushBuffer();
}

namespace {

// Copies a fixed 8 bytes but advances only by the real length, so callers reserve 8 for the code
// line. For code 5 the length is 5, and the value overwrites the three surplus bytes.
[[gnu::always_inline]] inline char* putCodeLine(char* at, const AsciiCodeLines::Line& line) {
    std::memcpy(at, line.Text, 8);
    return at + line.Length;
}

bool isRealKind(GroupCodeValueType kind) {
    return kind == GroupCodeValueType::Double || kind == GroupCodeValueType::Point3D ||
           kind == GroupCodeValueType::ExtendedDataDouble;
}

bool isTextKind(GroupCodeValueType kind) {
    // The kinds that writeValue writes as text.
    using Kind = GroupCodeValueType;
    // This list must stay in step with the switch in writeValue: a kind that has its own case
    // there but is missing here would be written by writeText as plain text.
    switch (kind) {
        case Kind::Double:
        case Kind::Point3D:
        case Kind::ExtendedDataDouble:
        case Kind::Byte:
        case Kind::Int16:
        case Kind::ExtendedDataInt16:
        case Kind::Bool:
        case Kind::Int32:
        case Kind::ExtendedDataInt32:
        case Kind::Int64:
        case Kind::Handle:
        case Kind::ObjectId:
        case Kind::ExtendedDataHandle:
        case Kind::Chunk:
        case Kind::ExtendedDataChunk:
            return false;
        default:
            return true;
    }
}

// Eight characters at a time: every text written is asked.
bool hasNonAscii(std::string_view text) {
    const char* at = text.data();
    std::size_t left = text.size();
    std::uint64_t bits = 0;
    for (; left >= 8; at += 8, left -= 8) {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        // A byte outside ASCII has its top bit set. Collecting all bytes with OR lets a single
        // mask test at the end answer for the whole text.
        bits |= word;
    }
    for (; left > 0; ++at, --left) bits |= static_cast<unsigned char>(*at);
    return (bits & 0x8080808080808080ULL) != 0;
}

// Most texts are names of a few characters: they are copied in two overlapping fixed-size pieces
// instead of a call.
[[gnu::always_inline]] inline void copyText(char* to, std::string_view text) {
    const char* from = text.data();
    const std::size_t size = text.size();
    if (size > 16) {
        std::memcpy(to, from, size);
    } else if (size >= 8) {
        std::memcpy(to, from, 8);
        // For 11 characters the first copy covers positions 0 to 7 and this one 3 to 10; the
        // overlap receives the same bytes twice.
        std::memcpy(to + size - 8, from + size - 8, 8);
    } else if (size >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + size - 4, from + size - 4, 4);
    } else if (size > 0) {
        // Covers sizes 1 to 3 without a loop: size 3 writes positions 0, 1 and 2, size 2 writes 0,
        // 1 and 1, and size 1 writes position 0 three times.
        to[0] = from[0];
        to[size / 2] = from[size / 2];
        to[size - 1] = from[size - 1];
    }
}

}  // namespace

// The pairs below are the ones writeValue would write from the same value, laid out in the buffer
// directly; any other combination of code and value takes writeValue's road.
void DxfAsciiWriter::writeReal(int code, double value) {
    const AsciiCodeLines::Line* line = codeLines.Find(code);
    // A set DecimalPrecision asks for fixed decimals, which this short path does not produce.
    if (!line || DecimalPrecision || !isRealKind(line->Kind)) {
        DxfStreamWriterBase::writeReal(code, value);
        return;
    }
    char* at = putCodeLine(room(8 + RoundTripNumberText::Room + 2), *line);
    endPair(at + WriteRoundTripNumber(value, at));
}

void DxfAsciiWriter::writeText(int code, std::string_view text) {
    const AsciiCodeLines::Line* line = codeLines.Find(code);
    if (!line || !isTextKind(line->Kind)) {
        DxfStreamWriterBase::writeText(code, text);
        return;
    }
    // The flag must drop before endPair, which may push the buffer at once and would then send
    // this text without encoding it. Code lines and numbers are ASCII and need no such test.
    if (bufferIsAscii_ && hasNonAscii(text)) bufferIsAscii_ = false;
    char* at = putCodeLine(room(8 + text.size() + 2), *line);
    copyText(at, text);
    endPair(at + text.size());
}

void DxfAsciiWriter::writeInteger(int code, std::int64_t value) {
    using Kind = GroupCodeValueType;
    const AsciiCodeLines::Line* line = codeLines.Find(code);
    // Stays false for a code outside the table, for a kind that is not an integer and for a value
    // too large for its kind. So 40000 under a 16-bit code goes to the base class instead of being
    // cut short here.
    bool inRange = false;
    if (line) {
        switch (line->Kind) {
            case Kind::Byte:
            case Kind::Int16:
            case Kind::ExtendedDataInt16:
            case Kind::Bool:
                inRange = value >= INT16_MIN && value <= INT16_MAX;
                break;
            case Kind::Int32:
            case Kind::ExtendedDataInt32:
                inRange = value >= INT32_MIN && value <= INT32_MAX;
                break;
            case Kind::Int64:
                inRange = true;
                break;
            default:
                break;
        }
    }
    if (!inRange) {
        DxfStreamWriterBase::writeInteger(code, value);
        return;
    }
    // Twenty characters hold the longest 64-bit value, a minus sign and 19 digits.
    char* at = putCodeLine(room(8 + 20 + 2), *line);
    endPair(std::to_chars(at, at + 20, value).ptr);
}

void DxfAsciiWriter::writeUnsigned(int code, std::uint64_t value) {
    using Kind = GroupCodeValueType;
    const AsciiCodeLines::Line* line = codeLines.Find(code);
    if (!line || (line->Kind != Kind::Handle && line->Kind != Kind::ObjectId && line->Kind != Kind::ExtendedDataHandle)) {
        DxfStreamWriterBase::writeUnsigned(code, value);
        return;
    }
    // Upper-case hexadecimal without leading zeros, as HandleText has it.
    static constexpr char digits[] = "0123456789ABCDEF";
    char* at = putCodeLine(room(8 + 16 + 2), *line);
    // One digit per four bits, rounded up: 0x1F has 5 bits, and (5 + 3) / 4 gives 2 digits, while
    // 64 bits give the 16 reserved above. Zero has no bits set, so its single digit is a case of
    // its own.
    const int count = value == 0 ? 1 : (std::bit_width(value) + 3) / 4;
    // The lowest digit comes off first, so the digits are filled in from right to left.
    for (int i = count - 1; i >= 0; --i) {
        at[i] = digits[value & 0x0F];
        value >>= 4;
    }
    endPair(at + count);
}

void DxfAsciiWriter::writeLine(std::string_view line) {
    if (closed_) throw InvalidOperationException("The DXF stream is closed.");
    if (bufferIsAscii_ && hasNonAscii(line)) bufferIsAscii_ = false;
    const std::size_t length = line.size() + 2;
    // Resizing may move the buffer, so the line passed in must not point into it.
    if (buffer_.size() - used_ < length) buffer_.resize(std::max({buffer_.size() * 2, used_ + length, BufferSize * 2}));
    char* at = buffer_.data() + used_;
    std::memcpy(at, line.data(), line.size());
    at[line.size()] = '\r';
    at[line.size() + 1] = '\n';
    used_ += length;
    if (recordStarts_.empty() && used_ >= BufferSize) pushBuffer();
}

// Records can nest; each entry is the fill level to which EndRecord returns if that record is
// dropped.
void DxfAsciiWriter::BeginRecord() { recordStarts_.push_back(used_); }

void DxfAsciiWriter::EndRecord(bool keep) {
    if (recordStarts_.empty()) return;
    // Only the fill level goes back. bufferIsAscii_ is not restored, which at worst means that a
    // plain ASCII buffer is encoded without need.
    if (!keep) used_ = recordStarts_.back();
    recordStarts_.pop_back();
    // Makes up for the pushes held back while the record was open, once the outermost one has
    // ended.
    if (recordStarts_.empty() && used_ >= BufferSize) pushBuffer();
}

void DxfAsciiWriter::pushBuffer() {
    if (used_ == 0) return;
    if (asciiTransparent_ && bufferIsAscii_) {
        const std::size_t size = used_;
        // Emptied before the write, so that a later Flush or Close does not send the same bytes
        // again after a failure.
        used_ = 0;
        stream_->write(buffer_.data(), static_cast<std::streamsize>(size));
    } else {
        const std::vector<std::uint8_t> bytes = encoding_->Encode(std::string_view(buffer_.data(), used_));
        used_ = 0;
        bufferIsAscii_ = true;
        stream_->write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    if (!*stream_) throw IOException("The DXF output could not be written.");
}

void DxfAsciiWriter::Flush() {
    if (closed_) return;
    pushBuffer();
    stream_->flush();
    if (!*stream_) throw IOException("The DXF output could not be written.");
}

void DxfAsciiWriter::Close() {
    if (closed_) return;
    // Must come before closed_ is set, since Flush does nothing on a closed writer.
    Flush();
    closed_ = true;
    // Only file streams can be closed; another kind of stream is flushed and left open for whoever
    // shares it.
    if (auto* file = dynamic_cast<std::ofstream*>(stream_.get())) file->close();
    if (auto* file = dynamic_cast<std::fstream*>(stream_.get())) file->close();
}

void DxfAsciiWriter::Dispose() {
    try {
        Close();
    } catch (...) {
        // Releasing after a failed write must not raise a second error; the first one already ends it.
        closed_ = true;
    }
}

}  // namespace Draftel::IO

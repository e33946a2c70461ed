#include "draftel/dxf/DxfAsciiWriter.h"

#include <algorithm>
#include <charconv>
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
constexpr std::size_t ChunkPiece = 127;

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
}

DxfAsciiWriter::~DxfAsciiWriter() { Dispose(); }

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

// The code lines of every group code in use, laid out once: one is written for every value.
class AsciiCodeLines {
public:
    static constexpr int Count = 1072;
    AsciiCodeLines() {
        for (int code = 0; code < Count; ++code) {
            Line& line = lines_[static_cast<std::size_t>(code)];
            line.Length = static_cast<std::uint8_t>(layOut(code, line.Text));
        }
    }
    std::string_view Of(int code) const {
        const Line& line = lines_[static_cast<std::size_t>(code)];
        return std::string_view(line.Text, line.Length);
    }
    // The layout of CodeLine, without building a string.
    static std::size_t layOut(int code, char (&text)[16]) {
        text[0] = ' ';
        text[1] = ' ';
        const std::size_t padding = code < 10 ? 2 : code < 100 ? 1 : 0;
        return static_cast<std::size_t>(std::to_chars(text + padding, text + sizeof text, code).ptr - text);
    }

private:
    struct Line {
        char Text[16];
        std::uint8_t Length;
    };
    Line lines_[Count];
};

}  // namespace

void DxfAsciiWriter::writeDxfCode(int code) {
    static const AsciiCodeLines codeLines;
    if (code >= 0 && code < AsciiCodeLines::Count) {
        writeLine(codeLines.Of(code));
        return;
    }
    char text[16];
    writeLine(std::string_view(text, AsciiCodeLines::layOut(code, text)));
}

void DxfAsciiWriter::writeValue(int code, const DxfStreamValue& value) {
    using Kind = GroupCodeValueType;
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

void DxfAsciiWriter::writeLine(std::string_view line) {
    if (closed_) throw InvalidOperationException("The DXF stream is closed.");
    const std::size_t length = line.size() + 2;
    if (buffer_.size() - used_ < length) buffer_.resize(std::max({buffer_.size() * 2, used_ + length, BufferSize * 2}));
    char* at = buffer_.data() + used_;
    std::memcpy(at, line.data(), line.size());
    at[line.size()] = '\r';
    at[line.size() + 1] = '\n';
    used_ += length;
    if (recordStarts_.empty() && used_ >= BufferSize) pushBuffer();
}

void DxfAsciiWriter::BeginRecord() { recordStarts_.push_back(used_); }

void DxfAsciiWriter::EndRecord(bool keep) {
    if (recordStarts_.empty()) return;
    if (!keep) used_ = recordStarts_.back();
    recordStarts_.pop_back();
    if (recordStarts_.empty() && used_ >= BufferSize) pushBuffer();
}

void DxfAsciiWriter::pushBuffer() {
    if (used_ == 0) return;
    const std::vector<std::uint8_t> bytes = encoding_->Encode(std::string_view(buffer_.data(), used_));
    used_ = 0;
    stream_->write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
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
    Flush();
    closed_ = true;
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

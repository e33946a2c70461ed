/*
 * Produces the binary form of DXF: a sentinel, then for each pair a 16-bit code and a value in the
 * layout its code calls for, with numbers in little-endian order and texts ended by a zero byte.
 * Bytes go straight to the stream unless a record is open; then they gather in held_ until the
 * outermost EndRecord writes or drops them. Close ends the output, and writing after it throws.
 */
#include "draftel/dxf/DxfBinaryWriter.h"

#include <bit>
#include <cstring>
#include <fstream>

#include "DxfValueConversion.h"
#include "draftel/Exceptions.h"
#include "draftel/dxf/DxfException.h"

namespace Draftel::IO {

namespace {

// Each piece is preceded by its length in a single byte, which 127 fits.
constexpr std::size_t ChunkPiece = 127;

}  // namespace

DxfBinaryWriter::DxfBinaryWriter(std::shared_ptr<std::ostream> stream, Vexutil::Text::EncodingPtr encoding)
    : stream_(std::move(stream)), encoding_(std::move(encoding)) {
    if (!stream_) throw ArgumentNullException("stream");
    if (!encoding_) throw ArgumentNullException("encoding");
    // The sentinel is written during construction, so a stream that cannot be written to already
    // throws here.
    writeBytes(Sentinel, SentinelLength);
}

DxfBinaryWriter::~DxfBinaryWriter() { Dispose(); }

void DxfBinaryWriter::BeginRecord() { recordStarts_.push_back(held_.size()); }

void DxfBinaryWriter::EndRecord(bool keep) {
    if (recordStarts_.empty()) return;
    // Cuts off only this record. With starts at 0 and 40 and 90 bytes held, dropping the inner
    // record leaves the first 40 for the outer one.
    if (!keep) held_.resize(recordStarts_.back());
    recordStarts_.pop_back();
    if (!recordStarts_.empty() || held_.empty()) return;
    try {
        writeOut(held_.data(), held_.size());
    } catch (...) {
        // Without this, the bytes of the failed write would go out again in front of the next
        // record.
        held_.clear();
        throw;
    }
    // The buffer's memory serves the next record.
    held_.clear();
}

void DxfBinaryWriter::writeBytes(const void* data, std::size_t size) {
    if (closed_) throw InvalidOperationException("The DXF stream is closed.");
    if (!recordStarts_.empty()) {
        held_.append(static_cast<const char*>(data), size);
        return;
    }
    writeOut(data, size);
}

void DxfBinaryWriter::writeOut(const void* data, std::size_t size) {
    stream_->write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!*stream_) throw IOException("The DXF output could not be written.");
}

template <typename T>
void DxfBinaryWriter::writeLittleEndian(T value) {
    std::uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    // Reverses the bytes on a big-endian machine, so the output is the same on either kind.
    if constexpr (std::endian::native == std::endian::big) {
        for (std::size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
    }
    writeBytes(bytes, sizeof(T));
}

void DxfBinaryWriter::writeText(const std::string& text) {
    // No length is written; the zero byte alone marks the end of the text.
    std::vector<std::uint8_t> bytes = encoding_->Encode(text);
    bytes.push_back(0);
    writeBytes(bytes.data(), bytes.size());
}

// The code is narrowed to 16 bits, so callers must keep to codes that fit.
void DxfBinaryWriter::writeDxfCode(int code) { writeLittleEndian(static_cast<std::int16_t>(code)); }

void DxfBinaryWriter::writeValue(int code, const DxfStreamValue& value) {
    using Kind = GroupCodeValueType;
    switch (GroupCodeValue::TransformValue(code)) {
        case Kind::String:
        case Kind::Comment:
        case Kind::ExtendedDataString:
            writeText(DxfValueConversion::ToText(code, value));
            return;
        case Kind::Double:
        case Kind::Point3D:
        case Kind::ExtendedDataDouble:
            writeLittleEndian(DxfValueConversion::ToDouble(code, value));
            return;
        case Kind::Byte:
        case Kind::Int16:
        case Kind::ExtendedDataInt16:
            writeLittleEndian(DxfValueConversion::ToInt16(code, value));
            return;
        case Kind::Int32:
        case Kind::ExtendedDataInt32:
            writeLittleEndian(DxfValueConversion::ToInt32(code, value));
            return;
        case Kind::Int64:
            writeLittleEndian(DxfValueConversion::ToInt64(code, value));
            return;
        case Kind::Handle:
        case Kind::ObjectId:
        case Kind::ExtendedDataHandle:
            writeText(DxfValueConversion::HandleText(DxfValueConversion::ToHandle(code, value)));
            return;
        case Kind::Bool: {
            // Takes one byte here, and any value other than zero becomes 1; the text writer prints
            // the number itself.
            const std::uint8_t flag = DxfValueConversion::ToInt16(code, value) != 0 ? 1 : 0;
            writeBytes(&flag, 1);
            return;
        }
        case Kind::Chunk:
        case Kind::ExtendedDataChunk: {
            const auto& bytes = DxfValueConversion::ToBytes(code, value);
            for (std::size_t offset = 0; offset < bytes.size(); offset += ChunkPiece) {
                // The code of the first piece is already out. For 300 bytes, pieces of 127, 127
                // and 46 follow, each with its own length byte, and the code is repeated twice.
                if (offset > 0) writeDxfCode(code);
                const auto length = static_cast<std::uint8_t>(std::min(ChunkPiece, bytes.size() - offset));
                writeBytes(&length, 1);
                writeBytes(bytes.data() + offset, length);
            }
            return;
        }
        default:
            // The text writer puts a kind without a case out as text; here there is no layout for
            // it, so the write stops.
            throw Draftel::Exceptions::DxfException("Code: " + std::to_string(code) +
                                                    " doesn't belong to any GroupCodeValueType");
    }
}

void DxfBinaryWriter::Flush() {
    if (closed_) return;
    // Reaches only what was already given to the stream; the bytes of an open record stay in held_
    // until its EndRecord.
    stream_->flush();
    if (!*stream_) throw IOException("The DXF output could not be written.");
}

void DxfBinaryWriter::Close() {
    if (closed_) return;
    // Must run while closed_ is still false, because Flush returns at once on a closed writer.
    Flush();
    closed_ = true;
    if (auto* file = dynamic_cast<std::ofstream*>(stream_.get())) file->close();
    if (auto* file = dynamic_cast<std::fstream*>(stream_.get())) file->close();
}

void DxfBinaryWriter::Dispose() {
    try {
        Close();
    } catch (...) {
        // Releasing after a failed write must not raise a second error; the first one already ends it.
        closed_ = true;
    }
}

}  // namespace Draftel::IO

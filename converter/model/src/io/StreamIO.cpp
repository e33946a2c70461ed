/*
 * Wraps an iostream with byte, block and text reads and writes that share one position. The stream
 * is either the caller's own or a copy in memory. Reading advances the get position, and
 * SetPosition and writeToStream bring the put position back in line with it. ReadString goes
 * through ReadBytes, which measures what is left with Length and Position before it allocates. A
 * read past the end clears the stream's error state before it throws, so the object can be
 * repositioned and used again.
 */
#include "draftel/io/StreamIO.h"

#include <iostream>
#include <sstream>

#include "draftel/Exceptions.h"
#include "draftel/io/UnicodeEncodings.h"

namespace Vexutil::IO {

namespace {
std::shared_ptr<std::iostream> memoryStream(const char* data, std::size_t size) {
    auto copy = std::make_shared<std::stringstream>(std::ios::in | std::ios::out | std::ios::binary);
    // The write leaves the put position at the end, so it is set back to 0 below; otherwise the
    // first write would append instead of overwriting.
    copy->write(data, static_cast<std::streamsize>(size));
    copy->seekg(0);
    copy->seekp(0);
    return copy;
}

Vexutil::Text::EncodingPtr defaultEncoding() { return Vexutil::Text::TextEncoding::GetPlatformEncoding(65001); }
}  // namespace

StreamIO::StreamIO(std::shared_ptr<std::iostream> stream, bool createCopy, bool resetPosition)
    : Encoding(defaultEncoding()), EndianConverter(std::make_shared<Converters::DefaultEndianConverter>()) {
    if (!stream) throw Draftel::ArgumentNullException("stream");
    // The copy takes the whole content from offset 0, not just what follows the current position.
    // The source is then put back where it stood, and the copy starts at that same position unless
    // resetPosition is set.
    if (createCopy) {
        const auto remembered = stream->tellg();
        stream->seekg(0);
        std::stringstream buffer;
        buffer << stream->rdbuf();
        stream->clear();
        stream->seekg(remembered);
        const std::string bytes = buffer.str();
        stream_ = memoryStream(bytes.data(), bytes.size());
        SetPosition(static_cast<std::int64_t>(remembered));
    } else {
        stream_ = std::move(stream);
    }
    if (resetPosition) SetPosition(0);
}

StreamIO::StreamIO(std::span<const std::uint8_t> bytes)
    : Encoding(defaultEncoding()), EndianConverter(std::make_shared<Converters::DefaultEndianConverter>()) {
    stream_ = memoryStream(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Measured by seeking to the end and back, so even this const method briefly moves the shared
// stream's read position.
std::int64_t StreamIO::Length() const {
    const auto here = stream_->tellg();
    stream_->seekg(0, std::ios::end);
    const auto end = stream_->tellg();
    stream_->seekg(here);
    return static_cast<std::int64_t>(end);
}

std::int64_t StreamIO::Position() const { return static_cast<std::int64_t>(stream_->tellg()); }

void StreamIO::SetPosition(std::int64_t position) {
    // A seek on a stream in a failed state does nothing, so the error flags must go first.
    stream_->clear();
    stream_->seekg(position);
    stream_->seekp(position);
}

std::uint8_t StreamIO::ReadByte() {
    const int c = stream_->get();
    if (c == std::char_traits<char>::eof()) {
        // Hitting the end sets eofbit and failbit; left set, they would make tellg return -1 in
        // Position.
        stream_->clear();
        throw Draftel::EndOfStreamException();
    }
    return static_cast<std::uint8_t>(c);
}

std::vector<std::uint8_t> StreamIO::ReadBytes(std::int64_t length) {
    if (length < 0) throw Draftel::ArgumentOutOfRangeException("length", "Length cannot be negative.", std::to_string(length));
    // Never allocate more than the stream can deliver: the length may come from a damaged file.
    const std::int64_t remaining = Length() - Position();
    // With 4 bytes left and a length of 10, 4 bytes are allocated and read, and the call then
    // throws with the position at the end.
    const std::int64_t available = length > remaining ? (remaining > 0 ? remaining : 0) : length;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(available));
    stream_->read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(available));
    const auto delivered = stream_->gcount();
    stream_->clear();
    if (delivered < length) {
        throw Draftel::EndOfStreamException();
    }
    return bytes;
}

void StreamIO::WriteBytes(std::span<const std::uint8_t> bytes) { writeToStream(bytes); }

void StreamIO::writeToStream(std::span<const std::uint8_t> bytes) {
    const auto position = Position();
    // Writing starts at the read position, and the read position then follows to the end of what
    // was written.
    stream_->seekp(position);
    stream_->write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    stream_->seekg(stream_->tellp());
}

std::string StreamIO::ReadString(std::int64_t length, const Vexutil::Text::EncodingPtr& encoding) {
    // An empty string returns before encoding is dereferenced; for other lengths encoding must not
    // be null.
    if (length == 0) return std::string();
    const std::vector<std::uint8_t> bytes = ReadBytes(length);
    return encoding->Decode(bytes);
}

}  // namespace Vexutil::IO

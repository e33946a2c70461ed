/*
 * An output stream that keeps its text in memory in chunks of equal size, so growing never copies
 * what is already written. A new chunk starts only when the current one is full, which is why the
 * chunks before the last are full, as Size and MoveTo rely on.
 */
#include "plintor/ChunkedOutput.h"

#include <algorithm>
#include <cstring>

namespace Plintor {

// The base is constructed before the buffer member exists, so it starts with none; setting the
// buffer afterwards also clears the error state this causes.
ChunkedOutput::ChunkedOutput() : std::ostream(nullptr) { rdbuf(&buffer_); }

std::size_t ChunkedOutput::Buffer::Size() const {
    if (chunks_.empty()) return 0;
    return (chunks_.size() - 1) * ChunkSize + static_cast<std::size_t>(pptr() - pbase());
}

void ChunkedOutput::Buffer::startChunk() {
    chunks_.push_back(std::make_unique_for_overwrite<char[]>(ChunkSize));
    char* start = chunks_.back().get();
    setp(start, start + ChunkSize);
}

ChunkedOutput::Buffer::int_type ChunkedOutput::Buffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    // Before the first write both pointers are null and therefore equal, so the first chunk starts
    // here as well.
    if (pptr() == epptr()) startChunk();
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize ChunkedOutput::Buffer::xsputn(const char* text, std::streamsize count) {
    std::streamsize written = 0;
    while (written < count) {
        if (pptr() == epptr()) startChunk();
        const auto room = static_cast<std::streamsize>(epptr() - pptr());
        const std::streamsize piece = std::min(room, count - written);
        std::memcpy(pptr(), text + written, static_cast<std::size_t>(piece));
        // pbump takes an int; a piece is at most one chunk.
        pbump(static_cast<int>(piece));
        written += piece;
    }
    return written;
}

void ChunkedOutput::Buffer::MoveTo(std::ostream& out) {
    for (std::size_t index = 0; index < chunks_.size(); ++index) {
        const bool last = index + 1 == chunks_.size();
        const std::size_t used = last ? static_cast<std::size_t>(pptr() - pbase()) : ChunkSize;
        if (out) out.write(chunks_[index].get(), static_cast<std::streamsize>(used));
        // Each chunk is freed once it is passed on, even when the target has failed, so memory
        // shrinks during the move.
        chunks_[index].reset();
    }
    chunks_.clear();
    // Without this the next write would go into a freed chunk; now it starts a new one.
    setp(nullptr, nullptr);
}

}  // namespace Plintor

#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "draftel/dwg/templates/TemplatePool.h"

namespace Plintor {

// An in-memory output stream that keeps what is written in chunks of a fixed size. Unlike a string
// stream it never moves what it holds while it grows, and the text is never put together in one
// piece: MoveTo hands it on chunk by chunk, so that a large output is never held twice over.
class ChunkedOutput : public std::ostream {
public:
    // A chunk, with the allocator's own bytes, fits in a template block that the reader freed before
    // writing began, so that the output fills those blocks instead of new pages.
    static constexpr std::size_t ChunkSize = Draftel::IO::Templates::TemplatePool::BlockSize - 64;

    ChunkedOutput();
    ChunkedOutput(const ChunkedOutput&) = delete;
    ChunkedOutput& operator=(const ChunkedOutput&) = delete;

    std::size_t Size() const { return buffer_.Size(); }
    // Writes everything written so far, in order, to out; this stream is empty afterwards. Each chunk
    // is let go as soon as it has been handed on. The state of out tells whether the writes succeeded.
    void MoveTo(std::ostream& out) { buffer_.MoveTo(out); }

private:
    class Buffer : public std::streambuf {
    public:
        std::size_t Size() const;
        void MoveTo(std::ostream& out);

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* text, std::streamsize count) override;

    private:
        void startChunk();

        std::vector<std::unique_ptr<char[]>> chunks_;
    };

    Buffer buffer_;
};

}  // namespace Plintor

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>

#include "plintor/ChunkedOutput.h"

using Plintor::ChunkedOutput;

namespace {

// A text whose bytes tell their position, so that a piece lost, doubled or moved shows.
std::string patterned(std::size_t size) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return text;
}

// Pieces written one character at a time and in blocks, ending short of, on and past chunk boundaries.
TEST(ChunkedOutput, GivesBackEverythingWrittenInOrderWhateverThePieces) {
    constexpr std::size_t chunk = ChunkedOutput::ChunkSize;
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, chunk - 1, chunk, chunk + 1, 3 * chunk + 17}) {
        SCOPED_TRACE(size);
        const std::string expected = patterned(size);
        ChunkedOutput output;
        std::size_t at = 0;
        for (std::size_t piece = 1; at < size; piece = piece * 3 + 1) {
            const std::size_t length = std::min(piece, size - at);
            if (length == 1) {
                output.put(expected[at]);
            } else {
                output.write(expected.data() + at, static_cast<std::streamsize>(length));
            }
            at += length;
        }
        output << "";
        EXPECT_TRUE(output.good());
        EXPECT_EQ(output.Size(), size);
        std::ostringstream moved;
        output.MoveTo(moved);
        const std::string text = moved.str();
        EXPECT_EQ(text.size(), size);
        EXPECT_TRUE(text == expected);
        // Moved: the stream starts again empty and can be written once more.
        EXPECT_EQ(output.Size(), 0u);
        output << "again";
        std::ostringstream again;
        output.MoveTo(again);
        EXPECT_EQ(again.str(), "again");
    }
}

}  // namespace

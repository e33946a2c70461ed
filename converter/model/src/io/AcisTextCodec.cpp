/*
 * Converts modeler text between its stored and readable form by a fixed byte substitution, and
 * cuts modeler data off behind its end marker. The Decode overloads share one byte function and
 * keep the length unchanged. TrimAtAcisEnd looks for readable letters, so substituted text has to
 * go through Decode before it is trimmed.
 */
#include "draftel/io/AcisTextCodec.h"

#include <algorithm>
#include <array>

namespace Draftel::IO {

namespace {

// Mirrors the range 33 to 158 around its middle: 'A' (65) becomes 94 and 94 becomes 65 again.
// Space, line breaks and other bytes below 33 pass through, so line structure survives. Values 127
// to 158 land on 32 down to 1.
std::uint8_t acisTransformByte(std::uint8_t value) {
    return value >= 33 && value <= 158 ? static_cast<std::uint8_t>(159 - value) : value;
}

using AcisMarker = std::vector<std::uint8_t>;

// The order matters: TrimAtAcisEnd takes the first marker in this list that occurs at all, even if
// a later one starts earlier in the data.
const std::array<AcisMarker, 4>& acisEndMarkers() {
    static const std::array<AcisMarker, 4> markers{
        AcisMarker{'E', 'n', 'd', '-', 'o', 'f', '-', 'A', 'C', 'I', 'S', '-', 'd', 'a', 't', 'a'},
        AcisMarker{'E', 'n', 'd', '-', 'o', 'f', '-', 'A', 'S', 'M', '-', 'd', 'a', 't', 'a'},
        // The same words as binary tokens: a tag byte, a length byte, the letters.
        AcisMarker{0x0E, 0x03, 'E', 'n', 'd', 0x0E, 0x02, 'o', 'f', 0x0E, 0x04,
                   'A',  'C',  'I', 'S', 0x0D, 0x04, 'd',  'a', 't', 'a'},
        AcisMarker{0x0E, 0x03, 'E', 'n', 'd', 0x0E, 0x02, 'o', 'f', 0x0E,
                   0x03, 'A',  'S', 'M', 0x0D, 0x04, 'd',  'a', 't', 'a'},
    };
    return markers;
}

}  // namespace

std::string AcisTextCodec::Decode(const std::string& text) {
    // Applied byte by byte: modeler text is plain ASCII.
    std::string result(text);
    // The cast to an unsigned byte comes first, because a plain char may be negative and would
    // then miss the range test.
    for (char& c : result) c = static_cast<char>(acisTransformByte(static_cast<std::uint8_t>(c)));
    return result;
}

// An absent text stays absent, which keeps it distinct from an empty one.
std::optional<std::string> AcisTextCodec::Decode(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return Decode(*text);
}

std::vector<std::uint8_t> AcisTextCodec::Decode(const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> result(data.size());
    std::transform(data.begin(), data.end(), result.begin(), acisTransformByte);
    return result;
}

std::optional<std::vector<std::uint8_t>> AcisTextCodec::Decode(const std::optional<std::vector<std::uint8_t>>& data) {
    if (!data) return std::nullopt;
    return Decode(*data);
}

// Returns the data up to and including the marker and puts what follows into tail. The two
// arguments must be different vectors, since tail is cleared before data is read.
std::vector<std::uint8_t> AcisTextCodec::TrimAtAcisEnd(const std::vector<std::uint8_t>& data,
                                                       std::vector<std::uint8_t>& tail) {
    tail.clear();
    if (data.empty()) return data;
    for (const AcisMarker& marker : acisEndMarkers()) {
        const auto found = std::search(data.begin(), data.end(), marker.begin(), marker.end());
        if (found == data.end()) continue;
        const auto end = found + static_cast<std::ptrdiff_t>(marker.size());
        // With the marker at the very end there is nothing to split off, and tail stays empty,
        // just as when no marker is found.
        if (end == data.end()) return data;
        tail.assign(end, data.end());
        return std::vector<std::uint8_t>(data.begin(), end);
    }
    return data;
}

}  // namespace Draftel::IO

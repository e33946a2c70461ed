#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Draftel::IO {

// The character transform that DXF files apply to the text (SAT) data of solids, regions and bodies,
// and the search for the end of modeler data inside a larger block of bytes.
class AcisTextCodec {
public:
    AcisTextCodec() = delete;

    // Every value from 33 to 158 becomes 159 minus it; all others stay. On printable ASCII the
    // transform is its own inverse, so it serves both ways.
    static std::optional<std::string> Decode(const std::optional<std::string>& text);
    static std::string Decode(const std::string& text);
    static std::optional<std::vector<std::uint8_t>> Decode(const std::optional<std::vector<std::uint8_t>>& data);
    static std::vector<std::uint8_t> Decode(const std::vector<std::uint8_t>& data);

    // The data up to and including the first end marker found (markers are looked for in a fixed
    // order, text before binary); `tail` receives what follows it. Data without a marker is returned
    // whole with an empty tail.
    static std::vector<std::uint8_t> TrimAtAcisEnd(const std::vector<std::uint8_t>& data,
                                                   std::vector<std::uint8_t>& tail);
};

}  // namespace Draftel::IO

#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vexutil::Text {

// A text encoding: bytes of one code page to and from UTF-8 text.
// Decoding never fails: a byte sequence the code page does not define becomes U+FFFD.
// Encoding never fails: a character the code page cannot represent becomes "?".
class ICodePageConverter {
public:
    virtual ~ICodePageConverter() = default;

    // The code-page number (1252, 65001, ...).
    virtual std::int32_t CodePageNumber() const = 0;
    virtual std::string EncodingName() const = 0;

    virtual std::string Decode(std::span<const std::uint8_t> bytes) const = 0;
    virtual std::vector<std::uint8_t> Encode(std::string_view text) const = 0;

    std::string Decode(const std::vector<std::uint8_t>& bytes) const {
        return Decode(std::span<const std::uint8_t>(bytes.data(), bytes.size()));
    }
};

}  // namespace Vexutil::Text

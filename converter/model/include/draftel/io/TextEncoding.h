#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "draftel/io/CodePage.h"
#include "draftel/io/ICodePageConverter.h"

namespace Vexutil::Text {

using EncodingPtr = std::shared_ptr<const ICodePageConverter>;

// A single-byte encoding given by its two tables: byte -> character and character below 256 -> byte,
// with a map for the characters above U+00FF. Every byte decodes; one byte per character.
class TextEncoding : public ICodePageConverter {
public:
    TextEncoding(std::int32_t codePage, std::string name, const std::array<char16_t, 256>& characters,
                 const std::array<std::uint8_t, 256>& bytes);

    std::int32_t CodePageNumber() const override { return codePage_; }
    std::string EncodingName() const override { return name_; }
    std::string Decode(std::span<const std::uint8_t> bytes) const override;
    std::vector<std::uint8_t> Encode(std::string_view text) const override;
    using ICodePageConverter::Decode;

    // The built-in Windows-1252 table; the five unassigned bytes decode to the C1 controls of the
    // same value, and the C1 characters that 1252 reassigns encode as "?".
    static EncodingPtr Windows1252();

    // The encodings the platform lists without extended code pages: 1252, ASCII, UTF-7, UTF-8, and
    // UTF-8 for 0, 28600 and numbers that are no CodePage member; null for every other member.
    static EncodingPtr GetListedEncoding(CodePage codePage);

    // The platform with its extended code pages (built-ins plus iconv): null when the code page has
    // no encoding here. 0 gives UTF-8, the platform default.
    static EncodingPtr GetPlatformEncoding(std::int32_t codePage);

private:
    std::int32_t codePage_;
    std::string name_;
    std::array<char16_t, 256> characters_;
    std::array<std::uint8_t, 256> bytes_;
    std::unordered_map<char16_t, std::uint8_t> wideCharacters_;
};

}  // namespace Vexutil::Text

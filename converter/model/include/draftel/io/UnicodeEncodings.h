#pragma once

#include "draftel/io/ICodePageConverter.h"

namespace Vexutil::Text {

// UTF-8 without byte-order mark; ill-formed input bytes decode as U+FFFD.
class Utf8Encoding : public ICodePageConverter {
public:
    std::int32_t CodePageNumber() const override { return 65001; }
    std::string EncodingName() const override { return "Unicode (UTF-8)"; }
    std::string Decode(std::span<const std::uint8_t> bytes) const override;
    std::vector<std::uint8_t> Encode(std::string_view text) const override;
    using ICodePageConverter::Decode;
};

// UTF-16 in either byte order; unpaired surrogates and a trailing odd byte decode as U+FFFD.
class Utf16Encoding : public ICodePageConverter {
public:
    explicit Utf16Encoding(bool bigEndian = false) : bigEndian_(bigEndian) {}
    std::int32_t CodePageNumber() const override { return bigEndian_ ? 1201 : 1200; }
    std::string EncodingName() const override { return bigEndian_ ? "Unicode (Big-Endian)" : "Unicode"; }
    std::string Decode(std::span<const std::uint8_t> bytes) const override;
    std::vector<std::uint8_t> Encode(std::string_view text) const override;
    using ICodePageConverter::Decode;

private:
    bool bigEndian_;
};

// 7-bit ASCII; bytes above 0x7F decode as U+FFFD, characters above U+007F encode as "?".
class AsciiEncoding : public ICodePageConverter {
public:
    std::int32_t CodePageNumber() const override { return 20127; }
    std::string EncodingName() const override { return "US-ASCII"; }
    std::string Decode(std::span<const std::uint8_t> bytes) const override;
    std::vector<std::uint8_t> Encode(std::string_view text) const override;
    using ICodePageConverter::Decode;
};

}  // namespace Vexutil::Text

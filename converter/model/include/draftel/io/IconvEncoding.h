#pragma once

#include <memory>
#include <string>

#include "draftel/io/ICodePageConverter.h"

namespace Vexutil::Text {

// A code page served by the platform's iconv (DOS, Windows, ISO 8859, Mac and the East Asian pages).
class IconvEncoding : public ICodePageConverter {
public:
    // Null when iconv does not know the name in both directions.
    static std::shared_ptr<IconvEncoding> TryCreate(std::int32_t codePage, const std::string& iconvName);

    std::int32_t CodePageNumber() const override { return codePage_; }
    std::string EncodingName() const override { return iconvName_; }
    std::string Decode(std::span<const std::uint8_t> bytes) const override;
    std::vector<std::uint8_t> Encode(std::string_view text) const override;
    using ICodePageConverter::Decode;

    IconvEncoding(std::int32_t codePage, std::string iconvName);

private:
    std::int32_t codePage_;
    std::string iconvName_;
    // True when every ASCII character stands for itself in both directions: pure ASCII text then
    // needs no conversion (most of what a drawing holds is ASCII).
    bool asciiTransparent_ = false;
};

}  // namespace Vexutil::Text

/*
 * Describes a text style as a named table record with font files, proportions and mirroring. The
 * record's flag word lives in the base class, and this class shows the same word under its own
 * flag type.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "draftel/Tables/TableEntry.h"

namespace Draftel::Tables {

// Bits of one word. 16, 32 and 64 match StandardFlags, so those bits read the same through either
// type.
enum class StyleFlags : std::int16_t {
    None = 0,
    IsShape = 1,
    VerticalText = 4,
    XrefDependent = 16,
    XrefResolved = 32,
    Referenced = 64,
};

enum class TextMirrorFlag : std::int16_t { None = 0, Backward = 2, UpsideDown = 4 };

enum class FontFlags : std::int32_t { Regular = 0, Italic = 1, Bold = 2 };

// Text font and proportions.
class TextStyle : public TableEntry {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(TextStyle)

public:
    static constexpr const char* DefaultName = "Standard";

    TextStyle() = default;
    explicit TextStyle(const std::string& name) : TableEntry(StaticTypeInfo(), name) {}
    TextStyle(const TextStyle&) = default;

    static std::shared_ptr<TextStyle> Default() { return std::make_shared<TextStyle>(DefaultName); }

    StyleFlags Flags() const { return static_cast<StyleFlags>(flags_); }
    // Replaces the whole word, so combine with Flags() to keep other bits: setting VerticalText
    // (4) over 17 leaves 4, and IsShapeFile() turns false.
    void SetFlags(StyleFlags flags) { flags_ = static_cast<std::int16_t>(flags); }
    // Bit 1 of the flag word, whatever the name.
    bool IsShapeFile() const { return (flags_ & 1) != 0; }

    std::string Filename;
    std::optional<std::string> BigFontFilename;
    double Height = 0;
    double Width = 1.0;
    double LastHeight = 0;
    double ObliqueAngle = 0;
    TextMirrorFlag MirrorFlag = TextMirrorFlag::None;
    FontFlags TrueType = FontFlags::Regular;
};

}  // namespace Draftel::Tables

// Specialized at global scope because a specialization must stand in a namespace that encloses
// Vexutil.
template <>
struct Vexutil::EnableFlags<Draftel::Tables::StyleFlags> : std::true_type {};
template <>
struct Vexutil::EnableFlags<Draftel::Tables::TextMirrorFlag> : std::true_type {};
template <>
struct Vexutil::EnableFlags<Draftel::Tables::FontFlags> : std::true_type {};

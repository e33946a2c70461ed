/*
 * Lists the choices a dimension style offers for placing its text, arrows, arc symbol and
 * tolerances. The enumerators are exclusive choices, numbered from 0 without gaps, not bits to
 * combine.
 */
#pragma once

#include <cstdint>

namespace Draftel::Tables {

// This one is stored in 32 bits, whereas the horizontal alignment takes 8, so code that reads or
// writes raw values must use each type's own width.
enum class DimensionTextVerticalAlignment : std::int32_t {
    Centered = 0,
    Above = 1,
    Outside = 2,
    JIS = 3,
    Below = 4,
};

enum class DimensionTextHorizontalAlignment : std::uint8_t {
    Centered = 0,
    Left = 1,
    Right = 2,
    OverFirstExtLine = 3,
    OverSecondExtLine = 4,
};

enum class ArcLengthSymbolPosition : std::int16_t {
    BeforeDimensionText = 0,
    AboveDimensionText = 1,
    None = 2,
};

enum class TextArrowFitType : std::uint8_t {
    Both = 0,
    ArrowsFirst = 1,
    TextFirst = 2,
    BestFit = 3,
};

enum class DimensionTextBackgroundFillMode : std::int16_t {
    NoBackground = 0,
    DrawingBackgroundColor = 1,
    DimensionTextBackgroundColor = 2,
};

enum class TextDirection : std::uint8_t {
    LeftToRight = 0,
    RightToLeft = 1,
};

enum class TextMovement : std::int16_t {
    MoveLineWithText = 0,
    AddLeaderWhenTextMoved = 1,
    FreeTextPosition = 2,
};

enum class ToleranceAlignment : std::uint8_t {
    Bottom = 0,
    Middle = 1,
    Top = 2,
};

}  // namespace Draftel::Tables

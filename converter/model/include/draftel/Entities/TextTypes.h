/*
 * Enumerations for text placement, direction, spacing, background and columns, with explicit
 * values on fixed-width integers. Only the mirror and background fill types are enabled as flags;
 * the others hold one choice at a time.
 */
#pragma once

#include <cstdint>

#include "draftel/util/Flags.h"

namespace Draftel::Entities {

enum class TextMirrorFlag : std::int16_t { None = 0, Backward = 2, UpsideDown = 4 };

enum class TextHorizontalAlignment : std::int16_t { Left = 0, Center = 1, Right = 2, Aligned = 3, Middle = 4, Fit = 5 };

enum class TextVerticalAlignmentType : std::int16_t { Baseline = 0, Bottom = 1, Middle = 2, Top = 3 };

// Numbered row by row from the top left: 3 * row + column + 1 with both counted from 0, so
// MiddleRight is 3 * 1 + 2 + 1 = 6.
enum class AttachmentPointType : std::int16_t {
    TopLeft = 1,
    TopCenter = 2,
    TopRight = 3,
    MiddleLeft = 4,
    MiddleCenter = 5,
    MiddleRight = 6,
    BottomLeft = 7,
    BottomCenter = 8,
    BottomRight = 9,
};

enum class DrawingDirectionType : std::int16_t {
    LeftToRight = 1,
    RightToLeft = 2,
    TopToBottom = 3,
    BottomToTop = 4,
    ByStyle = 5,
};

enum class LineSpacingStyleType : std::int16_t { None = 0, AtLeast = 1, Exact = 2 };

enum class BackgroundFillFlags : std::uint8_t {
    None = 0,
    UseBackgroundFillColor = 1,
    UseDrawingWindowColor = 2,
    TextFrame = 16,
};

enum class ColumnType : std::int16_t { NoColumns = 0, StaticColumns = 1, DynamicColumns = 2 };

}  // namespace Draftel::Entities

template <>
struct Vexutil::EnableFlags<Draftel::Entities::TextMirrorFlag> : std::true_type {};
template <>
struct Vexutil::EnableFlags<Draftel::Entities::BackgroundFillFlags> : std::true_type {};

/*
 * Names the 16-bit numbers behind leader settings. These are plain choices, not bit flags, so a
 * setting holds one value and values are not combined with |.
 */
#pragma once

#include <cstdint>

// Settings shared by multileader styles and multileaders.
namespace Draftel::Entities {

enum class BlockContentConnectionType : std::int16_t { BlockExtents = 0, BasePoint = 1 };

enum class LeaderContentType : std::int16_t { None = 0, Block = 1, MText = 2, Tolerance = 3 };

enum class LeaderDrawOrderType : std::int16_t { LeaderHeadFirst = 0, LeaderTailFirst = 1 };

enum class MultiLeaderDrawOrderType : std::int16_t { ContentFirst = 0, LeaderFirst = 1 };

enum class MultiLeaderPathType : std::int16_t { Invisible = 0, StraightLineSegments = 1, Spline = 2 };

enum class TextAlignmentType : std::int16_t { Left = 0, Center = 1, Right = 2 };

enum class TextAngleType : std::int16_t { ParllelToLastLeaderLine = 0, Horizontal = 1, Optimized = 2 };

enum class TextAttachmentDirectionType : std::int16_t { Horizontal = 0, Vertical = 1 };

// Casting a number outside 0 to 10 is legal C++ but yields a value without a name, such as 11, so
// a switch over numbers read from elsewhere needs a default case.
enum class TextAttachmentType : std::int16_t {
    TopOfTopLine = 0,
    MiddleOfTopLine = 1,
    MiddleOfText = 2,
    MiddleOfBottomLine = 3,
    BottomOfBottomLine = 4,
    BottomLine = 5,
    BottomOfTopLineUnderlineBottomLine = 6,
    BottomOfTopLineUnderlineTopLine = 7,
    BottomofTopLineUnderlineAll = 8,
    CenterOfText = 9,
    CenterOfTextOverline = 10,
};

}  // namespace Draftel::Entities

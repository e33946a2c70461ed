#pragma once

#include <optional>
#include <string>
#include <vector>

#include "draftel/Entities/Entity.h"
#include "draftel/dxf/ProxyGraphics/Baking/ProxyStrokes.h"
#include "draftel/math/Matrix4.h"
#include "draftel/math/XYZ.h"

// Feature control frames draw their frame as polylines and each geometric-characteristic symbol as
// a one-letter text; these draw the symbol as strokes fitted into the frame cell holding the letter.
namespace Draftel::ProxyBaking {

// The x and y positions of the frame's axis-parallel lines, after transformation; duplicates kept.
struct FrameGrid {
    std::vector<double> Xs;
    std::vector<double> Ys;
};

struct FrameCell {
    double Left = 0;
    double Right = 0;
    double Bottom = 0;
    double Top = 0;
};

// Adds the axis-parallel segments between consecutive points (the closing segment excluded): a
// vertical one its x to Xs and both ends' y to Ys, a horizontal one the other way round.
void CollectAxisLines(const std::vector<Vexmath::XYZ>& points, const Vexmath::Matrix4& transform, FrameGrid& grid);

// The grid of all polylines and polygons of a frame, following the push and pop of model transforms.
void CollectFrameLines(const Entities::Entity::ProxyGeometryList& primitives, FrameGrid& grid);

// The grid rectangle around (x, y); none when a side has no line or the cell is narrower than 1e-6.
std::optional<FrameCell> TryFindCell(const FrameGrid& grid, double x, double y);

// The symbol kind 0 to 13 of a GD&T letter (u c e g k d a b f j r h i t, in kind order).
std::optional<int> TryGetGdtSymbol(char32_t character);

// Draws symbol `kind` for a letter at `start` with the text's height and direction: centred in the
// grid cell around the letter, or in a default frame beside it when there is none.
void AddGdtSymbol(ProxyStrokeList& output, int kind, const Vexmath::XYZ& start, double height,
                  const Vexmath::XYZ& direction, const Vexmath::Matrix4& transform, const FrameGrid& grid);

// The modifier letters m, l, s and p (the whole text, case-sensitive) as circled letters; any other
// text unchanged.
std::string DecodeGdtModifiers(const std::string& text);

}  // namespace Draftel::ProxyBaking

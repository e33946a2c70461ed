/*
 * Draws geometric tolerance symbols as strokes and centres them in the cells of their frame.
 * CollectFrameLines first walks the primitives and gathers the X and Y positions of axis-parallel
 * lines into a grid. AddGdtSymbol then looks up the cell around the text start and scales the
 * symbol's unit-square strokes into it, or sizes it from the text height when no cell is found.
 * TryGetGdtSymbol supplies the symbol number that AddGdtSymbol expects.
 */
#include "draftel/dxf/ProxyGraphics/Baking/FeatureControlFrame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stack>

#include "draftel/dxf/ProxyGraphics/Baking/BakeGeometry.h"
#include "draftel/dxf/ProxyGraphics/ProxyPrimitives.h"

namespace Draftel::ProxyBaking {

using namespace Draftel::Entities::ProxyGraphics;

namespace {

// Absolute distance in transformed units, used both to call a segment axis-parallel and to decide
// on which side of a grid line a point lies.
constexpr double axisTolerance = 1e-6;

enum class StrokeKind { Line, Poly, CircleAt, ArcAt, Arrow };

// One stroke in cell coordinates (u along the text, v across it, both 0 to 1).
struct SymbolStroke {
    StrokeKind Kind;
    // The layout depends on Kind. Line holds two points, Poly a run of u, v pairs, and Arrow three
    // corners. CircleAt holds a centre and a radius, ArcAt the same plus start and sweep in
    // degrees. Radii are fractions of the frame size. drawStroke indexes these without a length
    // check, so each entry must be complete.
    std::vector<double> Args;
};

// The position in this table is the symbol number, and it must stay in step with the letter order
// in TryGetGdtSymbol. Adding a symbol means changing both, along with the array size.
const std::array<std::vector<SymbolStroke>, 14>& symbolStrokes() {
    using K = StrokeKind;
    static const std::array<std::vector<SymbolStroke>, 14> strokes = {{
        {{K::Line, {0.08, 0.5, 0.92, 0.5}}},
        {{K::Poly, {0.22, 0.15, 0.95, 0.15, 0.78, 0.85, 0.05, 0.85}}},
        {{K::CircleAt, {0.5, 0.5, 0.4}}},
        {{K::CircleAt, {0.5, 0.5, 0.27}}, {K::Line, {0.056, 0.729, 0.476, 0.001}}, {K::Line, {0.524, 0.999, 0.944, 0.271}}},
        {{K::ArcAt, {0.5, 0.5, 0.4, 0, 180}}},
        {{K::ArcAt, {0.5, 0.5, 0.4, 0, 180}}, {K::Line, {0.9, 0.5, 0.1, 0.5}}},
        {{K::Line, {0.2, 0.25, 0.65, 0.25}}, {K::Line, {0.65, 0.25, 0.95, 0.077}}},
        {{K::Line, {0.2, 0.8, 0.8, 0.8}}, {K::Line, {0.5, 0.8, 0.5, 0.15}}},
        {{K::Line, {0.3, 0.88, 0.63, 0.31}}, {K::Line, {0.48, 0.88, 0.81, 0.31}}},
        {{K::CircleAt, {0.5, 0.5, 0.375}}, {K::Line, {0, 0.5, 1, 0.5}}, {K::Line, {0.5, 0, 0.5, 1}}},
        {{K::CircleAt, {0.5, 0.5, 0.4}}, {K::CircleAt, {0.5, 0.5, 0.2}}},
        {{K::Line, {0, 1, 0.125, 0.625}}, {K::Arrow, {0.25, 0.25, 0.239, 0.663, 0.011, 0.587}}},
        {{K::Line, {0.28, 0.7, 0.72, 0.7}}, {K::Line, {0.15, 0.5, 0.85, 0.5}}, {K::Line, {0.28, 0.3, 0.72, 0.3}}},
        {{K::Line, {0, 1, 0.5, 1}},
         {K::Line, {0, 1, 0.125, 0.625}},
         {K::Line, {0.5, 1, 0.625, 0.625}},
         {K::Arrow, {0.25, 0.25, 0.239, 0.663, 0.011, 0.587}},
         {K::Arrow, {0.75, 0.25, 0.739, 0.663, 0.511, 0.587}}},
    }};
    return strokes;
}

// Where a symbol is drawn: centre, size and the angle of its text direction.
struct SymbolFrame {
    double CenterX = 0;
    double CenterY = 0;
    double Size = 0;
    // In radians, unlike the angles held in stroke arguments.
    double Angle = 0;

    // Shifts the cell point so that (0.5, 0.5) is the origin, rotates it by Angle, then scales and
    // moves it. With Angle 0 and Size 4, the point (1, 0.5) lands 2 to the right of the centre.
    Vexmath::XYZ At(double u, double v) const {
        const double du = u - 0.5;
        const double dv = v - 0.5;
        return {CenterX + (du * std::cos(Angle) - dv * std::sin(Angle)) * Size,
                CenterY + (du * std::sin(Angle) + dv * std::cos(Angle)) * Size, 0};
    }
};

void drawStroke(ProxyStrokeList& output, const SymbolStroke& stroke, const SymbolFrame& frame) {
    const std::vector<double>& a = stroke.Args;
    switch (stroke.Kind) {
        case StrokeKind::Line: output.push_back(StrokeLine{frame.At(a[0], a[1]), frame.At(a[2], a[3])}); break;
        case StrokeKind::Poly: {
            StrokePolyline polyline;
            polyline.Closed = true;
            for (std::size_t i = 0; i + 1 < a.size(); i += 2) polyline.Points.push_back(frame.At(a[i], a[i + 1]));
            output.push_back(std::move(polyline));
            break;
        }
        case StrokeKind::CircleAt: output.push_back(StrokeCircle{frame.At(a[0], a[1]), a[2] * frame.Size}); break;
        case StrokeKind::ArcAt:
            // At rotates points only, so the start angle must be turned by the frame angle here,
            // after conversion to degrees. The sweep is relative and stays as it is.
            AddArcDegrees(output, frame.At(a[0], a[1]), a[2] * frame.Size, frame.Angle * 180.0 / std::numbers::pi + a[3], a[4]);
            break;
        case StrokeKind::Arrow:
            output.push_back(StrokeTriangle{frame.At(a[0], a[1]), frame.At(a[2], a[3]), frame.At(a[4], a[5])});
            break;
    }
}

}  // namespace

// A vertical segment gives one X and both end Ys, a horizontal one the reverse, and slanted ones
// give nothing. Only consecutive points are paired, yet three sides of a rectangle already supply
// all its Xs and Ys. Duplicates are harmless to TryFindCell.
void CollectAxisLines(const std::vector<Vexmath::XYZ>& points, const Vexmath::Matrix4& transform, FrameGrid& grid) {
    if (points.size() < 2) return;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Vexmath::XYZ a = transform * points[i];
        const Vexmath::XYZ b = transform * points[i + 1];
        // Tested after the transform, so a frame rotated by 90 degrees still counts as
        // axis-parallel. A zero-length segment also takes this branch.
        if (std::abs(a.X - b.X) < axisTolerance) {
            grid.Xs.push_back(a.X);
            grid.Ys.push_back(a.Y);
            grid.Ys.push_back(b.Y);
        } else if (std::abs(a.Y - b.Y) < axisTolerance) {
            grid.Ys.push_back(a.Y);
            grid.Xs.push_back(a.X);
            grid.Xs.push_back(b.X);
        }
    }
}

void CollectFrameLines(const Entities::Entity::ProxyGeometryList& primitives, FrameGrid& grid) {
    Vexmath::Matrix4 current = Vexmath::Matrix4::Identity;
    std::stack<Vexmath::Matrix4> saved;
    for (const auto& primitive : primitives) {
        if (const auto* push = dynamic_cast<const ProxyPushModelTransform*>(primitive.get())) {
            saved.push(current);
            // The new matrix goes on the right, so it acts on a point before the ones pushed
            // earlier.
            current = current * push->TransformationMatrix;
        } else if (const auto* push2 = dynamic_cast<const ProxyPushModelTransform2*>(primitive.get())) {
            saved.push(current);
            current = current * push2->TransformationMatrix;
        } else if (dynamic_cast<const ProxyPopModelTransform*>(primitive.get())) {
            // A pop without a matching push is ignored and keeps the current transform.
            if (!saved.empty()) {
                current = saved.top();
                saved.pop();
            }
        } else if (const auto* polyline = dynamic_cast<const ProxyPolyline*>(primitive.get())) {
            CollectAxisLines(polyline->Points, current, grid);
        } else if (const auto* polygon = dynamic_cast<const ProxyPolygon*>(primitive.get())) {
            CollectAxisLines(polygon->Points, current, grid);
        }
    }
}

// Picks the nearest grid values on either side of the point in one pass, so the grid needs no
// sorting. With Xs of 0, 4 and 10, an x of 4 gives left 4 and right 10: text starting on a line
// belongs to the cell after it.
std::optional<FrameCell> TryFindCell(const FrameGrid& grid, double x, double y) {
    std::optional<double> left, right, bottom, top;
    for (double value : grid.Xs) {
        if (value <= x + axisTolerance) {
            if (!left || value > *left) left = value;
        } else if (!right || value < *right) {
            right = value;
        }
    }
    for (double value : grid.Ys) {
        if (value <= y + axisTolerance) {
            if (!bottom || value > *bottom) bottom = value;
        } else if (!top || value < *top) {
            top = value;
        }
    }
    // A point outside the grid has no line on at least one side.
    if (!left || !right || !bottom || !top) return std::nullopt;
    // The side values can still lie almost on each other around the tolerance, and such a sliver
    // is no cell.
    if (!(*right > *left + axisTolerance) || !(*top > *bottom + axisTolerance)) return std::nullopt;
    return FrameCell{*left, *right, *bottom, *top};
}

// The index of the letter is the symbol number: 'u' gives 0, 'c' gives 1 and 't' gives 13.
// Upper-case letters are not matched.
std::optional<int> TryGetGdtSymbol(char32_t character) {
    static constexpr std::u32string_view letters = U"ucegkdabfjrhit";
    const std::size_t kind = letters.find(character);
    if (kind == std::u32string_view::npos) return std::nullopt;
    return static_cast<int>(kind);
}

void AddGdtSymbol(ProxyStrokeList& output, int kind, const Vexmath::XYZ& start, double height,
                  const Vexmath::XYZ& direction, const Vexmath::Matrix4& transform, const FrameGrid& grid) {
    if (kind < 0 || kind >= static_cast<int>(symbolStrokes().size())) return;
    const Vexmath::XYZ p = transform * start;
    // Transforming a second point and subtracting the first leaves the direction without the
    // translation.
    const Vexmath::XYZ q = transform * (start + direction);
    double size = std::abs(height) * ScaleOf(transform);
    // A zero text height would shrink the symbol to a point, so a fixed size takes over.
    if (size <= 1e-9) size = 2.5;

    // The placement used without a cell. A size of 2.5 at (0, 0) gives centre (2.25, 1.25) and
    // symbol size 4.
    SymbolFrame frame{p.X + 0.9 * size, p.Y + 0.5 * size, 1.6 * size, std::atan2(q.Y - p.Y, q.X - p.X)};
    if (!grid.Xs.empty() && !grid.Ys.empty()) {
        // A found cell replaces centre and size but keeps the angle. The symbol fills 80 percent
        // of the shorter side, so a 10 by 5 cell gives size 4.
        if (const auto cell = TryFindCell(grid, p.X, p.Y)) {
            frame.CenterX = (cell->Left + cell->Right) / 2;
            frame.CenterY = (cell->Bottom + cell->Top) / 2;
            frame.Size = 0.8 * std::min(cell->Right - cell->Left, cell->Top - cell->Bottom);
        }
    }
    for (const SymbolStroke& stroke : symbolStrokes()[static_cast<std::size_t>(kind)]) drawStroke(output, stroke, frame);
}

// Only a text that is exactly one of these lower-case letters becomes the circled capital; longer
// texts containing them come back unchanged.
std::string DecodeGdtModifiers(const std::string& text) {
    if (text == "m") return "\u24C2";
    if (text == "l") return "\u24C1";
    if (text == "s") return "\u24C8";
    if (text == "p") return "\u24C5";
    return text;
}

}  // namespace Draftel::ProxyBaking

/*
 * Keeps hatch boundaries consistent and applies pattern angle and scale to the pattern's own
 * lines. A boundary path owns its edges and holds either one polyline or a mix of other edges;
 * AddEdge guards this, and Flags derives the polyline bit from it. Setting an angle or scale
 * passes just the change from the stored value to HatchPattern::Update, because the lines already
 * carry the earlier one.
 */
#include "draftel/Entities/Hatch.h"

#include <algorithm>
#include <cmath>

#include "draftel/CadObjectExtensions.h"
#include "draftel/Exceptions.h"

namespace Draftel::Entities {

namespace {
using HatchPath = Hatch::BoundaryPath;

bool isHatchPolylineEdge(const std::unique_ptr<HatchPath::Edge>& edge) {
    return edge->Type() == HatchPath::EdgeType::Polyline;
}
}  // namespace

std::vector<double> HatchPath::Polyline::Bulges() const {
    std::vector<double> bulges;
    bulges.reserve(Vertices.size());
    for (const auto& vertex : Vertices) bulges.push_back(vertex.Z);
    return bulges;
}

bool HatchPath::Polyline::HasBulge() const {
    // Written as "not equal to zero" so that a NaN bulge counts.
    return std::any_of(Vertices.begin(), Vertices.end(), [](const Vexmath::XYZ& vertex) { return !(vertex.Z == 0.0); });
}

// Edges are cloned here, but Entities still points at the source's entities until
// Hatch::afterClone replaces them.
HatchPath::BoundaryPath(const BoundaryPath& other) : Entities(other.Entities), flags_(other.flags_) {
    edges_.reserve(other.edges_.size());
    for (const auto& edge : other.edges_) edges_.push_back(edge->Clone());
}

HatchPath& HatchPath::operator=(const BoundaryPath& other) {
    // The temporary selects the move assignment; without one this line would call itself
    // endlessly. Cloning is done before this path changes, so a failed clone leaves it intact.
    if (this != &other) *this = BoundaryPath(other);
    return *this;
}

BoundaryPathFlags HatchPath::Flags() const {
    if (IsPolyline()) return flags_ | BoundaryPathFlags::Polyline;
    // A stored polyline bit is dropped when no edge is a polyline, for example after RemoveEdgeAt
    // took the polyline away.
    return static_cast<BoundaryPathFlags>(static_cast<std::int32_t>(flags_) &
                                          ~static_cast<std::int32_t>(BoundaryPathFlags::Polyline));
}

void HatchPath::AddEdge(std::unique_ptr<Edge> edge) {
    // The edge type tests dereference edges without checking, so a null must not get into the
    // list.
    if (!edge) throw ArgumentNullException("edge");
    // Checked before the edge is taken, so that a refused edge leaves the path as it was.
    if (!edges_.empty() && (isHatchPolylineEdge(edge) || IsPolyline())) {
        throw InvalidOperationException("Operation is not valid due to the current state of the object.");
    }
    edges_.push_back(std::move(edge));
}

void HatchPath::RemoveEdgeAt(std::size_t index) {
    if (index >= edges_.size()) throw ArgumentOutOfRangeException(
        "index", "Index was out of range. Must be non-negative and less than the size of the collection.");
    edges_.erase(edges_.begin() + static_cast<std::ptrdiff_t>(index));
}

bool HatchPath::IsPolyline() const { return std::any_of(edges_.begin(), edges_.end(), isHatchPolylineEdge); }

Hatch::Hatch()
    : Pattern(std::make_shared<HatchPattern>("SOLID")), GradientColor(std::make_shared<HatchGradientPattern>()) {}

void Hatch::SetPatternAngle(double value) {
    // Going from 0.5 to 0.8 turns the lines by 0.3. A difference that is not finite leaves them as
    // they are.
    const double turn = value - patternAngle_;
    patternAngle_ = value;
    if (Pattern && turn != 0.0 && std::isfinite(turn)) Pattern->Update(Vexmath::XY::Zero, turn, 1.0);
}

void Hatch::SetPatternScale(double value) {
    const double old = patternScale_;
    patternScale_ = value;
    // Multiplying by zero would collapse the lines for good, so such a value is stored without
    // touching them. Going from 2 to 6 multiplies them by 3.
    if (!Pattern || value == 0.0 || !std::isfinite(value)) return;
    const double factor = (old == 0.0 || !std::isfinite(old)) ? value : value / old;
    if (factor != 1.0) Pattern->Update(Vexmath::XY::Zero, 0.0, factor);
}

void Hatch::afterClone(const CadObject& source) {
    Entity::afterClone(source);
    // Update changes lines in place, so with a shared pattern a new angle on the copy would also
    // turn the source's hatch.
    if (Pattern) Pattern = std::make_shared<HatchPattern>(*Pattern);
    if (GradientColor) GradientColor = std::make_shared<HatchGradientPattern>(*GradientColor);
    for (auto& path : Paths) {
        for (auto& entity : path.Entities) {
            if (entity) entity = CloneTyped(*entity);
        }
    }
}

}  // namespace Draftel::Entities

/*
 * Manages the dimension style of a leader and tells whether its last segment runs along the
 * horizontal direction. The style follows the leader like an entity's layer does: tied to the
 * document on assignment, released and cloned on leaving, cloned for copies.
 */
#include "draftel/Entities/Leader.h"

#include <algorithm>
#include <cmath>

#include "draftel/CadDocument.h"
#include "draftel/Exceptions.h"
#include "draftel/Tables/Collections/DimensionStylesTable.h"
#include "draftel/math/MathHelper.h"
#include "draftel/math/VectorExtensions.h"
#include "draftel/DocumentContainers.h"

namespace Draftel::Entities {

Leader::Leader()
    : style_(DocumentContainers::dimensionStyles, std::make_shared<Tables::DimensionStyle>(Tables::DimensionStyle::DefaultName)) {}

void Leader::SetStyle(std::shared_ptr<Tables::DimensionStyle> value) {
    if (!value) throw ArgumentNullException("value");
    style_.Set(*this, std::move(value));
}

bool Leader::HasHookline() const {
    if (Vertices.size() < 2) return false;
    // The vector runs from the last vertex back to the one before. With direction (1, 0, 0),
    // ending (5, 0, 0), (0, 0, 0) gives cosine 1 and true; the reverse order gives -1 and false.
    const Vexmath::XYZ d = Vertices[Vertices.size() - 2] - Vertices.back();
    const double segmentLength = Vexmath::Extensions::GetLength(d);
    const double directionLength = Vexmath::Extensions::GetLength(HorizontalDirection);
    if (Vexmath::MathHelper::IsNearZero(segmentLength) || Vexmath::MathHelper::IsNearZero(directionLength)) {
        return false;
    }
    // Rounding can put the cosine of parallel vectors just above 1, where acos gives NaN.
    const double cosine =
        std::clamp(Vexmath::Extensions::Dot(d, HorizontalDirection) / (segmentLength * directionLength), -1.0, 1.0);
    const double angle = std::acos(cosine);
    // The double just below 1 already has an arc cosine near 1.5e-8, so the cosine must be 1 after
    // clamping.
    return angle >= -1e-12 && angle <= 1e-12;
}

void Leader::AssignDocument(CadDocument& document) {
    Entity::AssignDocument(document);
    style_.Assign(*this, document);
}

void Leader::UnassignDocument() {
    style_.Release(*this);
    Entity::UnassignDocument();
    style_.ReplaceByClone();
}

void Leader::afterClone(const CadObject& source) {
    Entity::afterClone(source);
    SetStyle(CloneTyped(*static_cast<const Leader&>(source).Style()));
}

}  // namespace Draftel::Entities

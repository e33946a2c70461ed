/*
 * Ties a shape to the text style that names its shape file, through joining, leaving and cloning.
 * Unlike plain text, a new shape has no default style, so the reference may be empty until
 * SetShapeStyle is called.
 */
#include "draftel/Entities/Shape.h"

#include "draftel/CadDocument.h"
#include "draftel/Exceptions.h"
#include "draftel/Tables/Collections/TextStylesTable.h"
#include "draftel/DocumentContainers.h"

namespace Draftel::Entities {

Shape::Shape() : style_(DocumentContainers::textStyles) {}

Shape::Shape(const Shape& other)
    : Entity(other), InsertionPoint(other.InsertionPoint), Size(other.Size), RelativeXScale(other.RelativeXScale),
      Rotation(other.Rotation), ObliqueAngle(other.ObliqueAngle), Thickness(other.Thickness),
      ShapeIndex(other.ShapeIndex), Normal(other.Normal), style_(other.style_) {}

void Shape::SetShapeStyle(std::shared_ptr<Tables::TextStyle> value) {
    // A style that is not a shape file is refused with the same exception as null.
    if (!value || !value->IsShapeFile()) throw ArgumentNullException("value");
    style_.Set(*this, std::move(value));
}

void Shape::afterClone(const CadObject& source) {
    Entity::afterClone(source);
    const auto& style = static_cast<const Shape&>(source).ShapeStyle();
    // The source may have no style yet, hence the null-tolerant clone.
    style_.Store(CloneOrNull(style));
}

void Shape::AssignDocument(CadDocument& document) {
    Entity::AssignDocument(document);
    style_.Assign(*this, document);
}

void Shape::UnassignDocument() {
    style_.Release(*this);
    Entity::UnassignDocument();
    style_.ReplaceByClone();
}

}  // namespace Draftel::Entities

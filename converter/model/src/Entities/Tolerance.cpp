/*
 * Ties a tolerance to its dimension style as it joins and leaves a document. A new tolerance
 * starts with a style object of its own under the default name, and SetStyle refuses null.
 */
#include "draftel/Entities/Tolerance.h"

#include "draftel/CadDocument.h"
#include "draftel/Exceptions.h"
#include "draftel/Tables/Collections/DimensionStylesTable.h"
#include "draftel/DocumentContainers.h"

namespace Draftel::Entities {

Tolerance::Tolerance()
    : style_(DocumentContainers::dimensionStyles, std::make_shared<Tables::DimensionStyle>(Tables::DimensionStyle::DefaultName)) {}

void Tolerance::SetStyle(std::shared_ptr<Tables::DimensionStyle> value) {
    if (!value) throw ArgumentNullException("value");
    style_.Set(*this, std::move(value));
}

void Tolerance::AssignDocument(CadDocument& document) {
    Entity::AssignDocument(document);
    style_.Assign(*this, document);
}

void Tolerance::UnassignDocument() {
    // Released before the base class detaches the entity.
    style_.Release(*this);
    Entity::UnassignDocument();
}

}  // namespace Draftel::Entities

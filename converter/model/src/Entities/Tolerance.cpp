#include "draftel/Entities/Tolerance.h"

#include "draftel/CadDocument.h"
#include "draftel/Exceptions.h"
#include "draftel/Tables/Collections/DimensionStylesTable.h"

namespace Draftel::Entities {

namespace {
INamedEntryContainer<Tables::DimensionStyle>* dimensionStylesOf(CadDocument& document) {
    return document.DimensionStyles().get();
}
}  // namespace

Tolerance::Tolerance()
    : style_(dimensionStylesOf, std::make_shared<Tables::DimensionStyle>(Tables::DimensionStyle::DefaultName)) {}

void Tolerance::SetStyle(std::shared_ptr<Tables::DimensionStyle> value) {
    if (!value) throw ArgumentNullException("value");
    style_.Set(*this, std::move(value));
}

void Tolerance::AssignDocument(CadDocument& document) {
    Entity::AssignDocument(document);
    style_.Assign(*this, document);
}

void Tolerance::UnassignDocument() {
    style_.Release(*this);
    Entity::UnassignDocument();
}

}  // namespace Draftel::Entities

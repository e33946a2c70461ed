#include "draftel/Entities/MLine.h"

#include "draftel/CadDocument.h"
#include "draftel/Exceptions.h"
#include "draftel/Objects/Collections/MLineStyleCollection.h"
#include "draftel/DocumentContainers.h"

namespace Draftel::Entities {

MLine::MLine() : style_(DocumentContainers::mlineStyles, Objects::MLineStyle::Default()) {}

void MLine::SetStyle(std::shared_ptr<Objects::MLineStyle> value) {
    if (!value) throw ArgumentNullException("value", "Multi line style cannot be null");
    style_.Set(*this, std::move(value));
}

void MLine::AssignDocument(CadDocument& document) {
    Entity::AssignDocument(document);
    style_.Assign(*this, document);
}

// The collection forgets the multiline as a user of its style: otherwise removing that style later
// would hand the detached multiline the document's default style.
void MLine::UnassignDocument() {
    style_.Release(*this);
    Entity::UnassignDocument();
    style_.ReplaceByClone();
}

void MLine::afterClone(const CadObject& source) {
    Entity::afterClone(source);
    SetStyle(CloneTyped(*static_cast<const MLine&>(source).Style()));
}

}  // namespace Draftel::Entities

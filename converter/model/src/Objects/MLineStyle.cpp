/*
 * Builds multiline styles from elements that each carry an offset, a colour and a line type. An
 * element belongs to at most one style, recorded as a raw back pointer that AddElement sets and
 * the destructor clears. Line types are attached to the document together with the style and
 * replaced by clones when it leaves.
 */
#include "draftel/Objects/MLineStyle.h"

#include "draftel/CadDocument.h"
#include "draftel/Exceptions.h"
#include "draftel/Tables/Collections/LineTypesTable.h"
#include "draftel/DocumentContainers.h"

namespace Draftel::Objects {

MLineStyleElement::MLineStyleElement() : lineType_(DocumentContainers::lineTypes, Tables::LineType::ByLayer()) {}

void MLineStyleElement::SetLineType(std::shared_ptr<Tables::LineType> value) {
    // The owning style is the referring object the table records.
    if (owner_ && value) {
        lineType_.Set(*owner_, std::move(value));
    } else {
        lineType_.Store(std::move(value));
    }
}

std::shared_ptr<MLineStyleElement> MLineStyleElement::Clone() const {
    auto copy = std::make_shared<MLineStyleElement>();
    copy->Color = Color;
    copy->Offset = Offset;
    copy->lineType_.Store(CloneOrNull(LineType()));
    return copy;
}

// elements_ is left out here because sharing the pointers would give one element two styles;
// afterClone adds clones instead.
MLineStyle::MLineStyle(const MLineStyle& other)
    : NonGraphicalObject(other), Description(other.Description), StartAngle(other.StartAngle),
      EndAngle(other.EndAngle), FillColor(other.FillColor), Flags(other.Flags) {}

MLineStyle::~MLineStyle() {
    for (const auto& element : elements_) {
        // Elements are shared and may outlive the style, so the pointer is cleared to keep it from
        // dangling.
        if (element->owner_ == this) element->owner_ = nullptr;
    }
}

std::shared_ptr<MLineStyle> MLineStyle::Default() {
    auto style = std::make_shared<MLineStyle>(DefaultName);
    for (const double offset : {0.5, -0.5}) {
        auto element = std::make_shared<Element>();
        element->Offset = offset;
        style->AddElement(element);
    }
    return style;
}

void MLineStyle::AddElement(const std::shared_ptr<Element>& element) {
    if (!element) throw ArgumentNullException("element");
    // This also refuses adding an element a second time to the same style.
    if (element->owner_) {
        throw ArgumentException("Element already assigned to a MLineStyle: " + element->owner_->Name(), "element");
    }
    // A style already in a document attaches the line type at once, since AssignDocument ran
    // before this element arrived.
    if (Document() && element->LineType()) element->lineType_.Assign(*this, *Document());
    element->owner_ = this;
    elements_.push_back(element);
}

void MLineStyle::AssignDocument(CadDocument& document) {
    NonGraphicalObject::AssignDocument(document);
    for (const auto& element : elements_) element->lineType_.Assign(*this, document);
}

void MLineStyle::UnassignDocument() {
    for (const auto& element : elements_) {
        element->lineType_.Release(*this);
        element->lineType_.ReplaceByClone();
    }
    NonGraphicalObject::UnassignDocument();
}

void MLineStyle::afterClone(const CadObject& source) {
    NonGraphicalObject::afterClone(source);
    for (const auto& element : static_cast<const MLineStyle&>(source).elements_) AddElement(element->Clone());
}

}  // namespace Draftel::Objects

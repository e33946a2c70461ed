/*
 * Gives text entities their text style, found by handle or name, and lets attributes build a
 * nested text template as well.
 */
#include "draftel/dwg/templates/CadTextEntityTemplates.h"

#include "draftel/Entities/IText.h"
#include "draftel/Tables/TextStyle.h"
#include "draftel/dwg/builders/CadDocumentBuilder.h"

namespace Draftel::IO::Templates {

void CadTextEntityTemplate::build(CadDocumentBuilder& builder) {
    CadEntityTemplate::build(builder);
    std::shared_ptr<Tables::TextStyle> style;
    if (!getTableReference(builder, StyleHandle, StyleName.value_or(""), style)) return;
    // An object that does not implement IText is left alone without a warning.
    if (auto* text = dynamic_cast<Entities::IText*>(CadObject().get())) text->SetStyle(style);
}

void CadAttributeTemplate::build(CadDocumentBuilder& builder) {
    CadTextEntityTemplate::build(builder);
    // Runs even when the style lookup failed, since that early return leaves just the base step.
    if (MTextTemplate) MTextTemplate->Build(builder);
}

}  // namespace Draftel::IO::Templates

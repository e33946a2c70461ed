#include "draftel/Entities/PdfUnderlay.h"

#include "draftel/CadDocument.h"
#include "draftel/Objects/Collections/PdfDefinitionCollection.h"

namespace Draftel::Entities {

namespace {
INamedEntryContainer<Objects::PdfUnderlayDefinition>* pdfDefinitionsOf(CadDocument& document) {
    return document.PdfDefinitions().get();
}
constexpr NamedReference<Objects::PdfUnderlayDefinition>::Kind pdfDefinitions{&pdfDefinitionsOf};
}  // namespace

PdfUnderlay::PdfUnderlay() : UnderlayEntity(pdfDefinitions) {}

PdfUnderlay::PdfUnderlay(std::shared_ptr<Objects::PdfUnderlayDefinition> definition) : PdfUnderlay() {
    SetDefinition(std::move(definition));
}

std::shared_ptr<Classes::DxfClass> PdfUnderlay::GetDxfClass() const {
    // Version 26 names no drawing version; it is kept as the number the format stores.
    return Classes::MakeDxfClass("PDFUNDERLAY", "AcDbPdfReference", nullptr, 0xFFF, true, 26, 0);
}

}  // namespace Draftel::Entities

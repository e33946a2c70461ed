#include "draftel/dwg/builders/DwgDocumentBuilder.h"

#include "draftel/dwg/builders/HeaderHandlesUpdate.h"
#include "draftel/dwg/templates/CadBlockRecordTemplates.h"

namespace Draftel::IO::DWG {

DwgDocumentBuilder::DwgDocumentBuilder(ACadVersion version, CadDocument& document,
                                       DwgReaderConfiguration configuration)
    : CadDocumentBuilder(version, document), Configuration(configuration) {}

void DwgDocumentBuilder::BuildDocument() {
    createMissingHandles();
    // Records are filed in the block-record table under their final names, so they are named first.
    for (const auto& record : BlockRecordTemplates) record->SetBlockToRecord(*this, HeaderHandles);
    RegisterTables();
    BuildTables();
    buildDictionaries();
    CadDocumentBuilder::BuildDocument();
    if (DocumentToBuild.Header) UpdateHeader(HeaderHandles, *DocumentToBuild.Header, *this);
}

}  // namespace Draftel::IO::DWG

#pragma once

#include <memory>
#include <vector>

#include "draftel/dwg/builders/CadDocumentBuilder.h"
#include "draftel/dwg/readers/DwgHeaderHandlesCollection.h"
#include "draftel/dwg/readers/DwgReaderConfiguration.h"

namespace Draftel::IO::Templates {
class CadBlockRecordTemplate;
}

namespace Draftel::IO::DWG {

// The builder of a DWG read: the reader configuration, the header's handles and every block record
// template, and the order in which a DWG drawing is assembled.
class DwgDocumentBuilder : public CadDocumentBuilder {
public:
    DwgDocumentBuilder(ACadVersion version, CadDocument& document, DwgReaderConfiguration configuration);

    const DwgReaderConfiguration Configuration;
    // Replaced by the header reader's collection once the header section has been read.
    DwgHeaderHandlesCollection HeaderHandles;
    // The template of every block record read, in reading order.
    std::vector<std::shared_ptr<Templates::CadBlockRecordTemplate>> BlockRecordTemplates;

    bool IgnoreProxyGraphics() const override { return Configuration.IgnoreProxyGraphics; }
    bool KeepUnknownEntities() const override { return Configuration.KeepUnknownEntities; }
    bool KeepUnknownNonGraphicalObjects() const override { return Configuration.KeepUnknownNonGraphicalObjects; }
    bool Failsafe() const override { return Configuration.Failsafe; }

    // Handles, block names, tables, dictionaries, then every other object, in that order.
    void BuildDocument() override;
};

}  // namespace Draftel::IO::DWG

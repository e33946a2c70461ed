#pragma once

#include "draftel/DataStorage/CadFileDataStorage.h"
#include "draftel/dxf/DxfSectionWriterBase.h"

namespace Draftel::IO::DXF {

// The ACDSDATA section: the schemas of a data storage, then its records (for each solid, region and
// body, its handle and its modeler bytes).
class DxfAcdsDataSectionWriter : public DxfSectionWriterBase {
public:
    DxfAcdsDataSectionWriter(IDxfStreamWriter& writer, CadDocument& document, CadObjectHolder& holder,
                             const DxfWriterConfiguration& configuration,
                             const DataStorage::CadFileDataStorage& dataStorage)
        : DxfSectionWriterBase(writer, document, holder, configuration), _dataStorage(dataStorage) {}

    std::string SectionName() const override { return "ACDSDATA"; }

protected:
    void writeSection() override;

private:
    void writeAcdsSchema(const DataStorage::AcdsSchema& schema);
    void writeAcdsSchemaProperty(const DataStorage::AcdsSchemaProperty& property);
    void writeAcdsRecord(const DataStorage::AcdsRecord& record);

    const DataStorage::CadFileDataStorage& _dataStorage;
};

}  // namespace Draftel::IO::DXF

/*
 * Hands the geometry bytes of the file's data storage to the modeler entities, matching each
 * record to its entity by handle, so it needs the entities already filed in the document.
 */
#include "draftel/Entities/ModelerGeometry.h"
#include "draftel/dwg/builders/CadDocumentBuilder.h"

namespace Draftel::IO {

void CadDocumentBuilder::BuildDataStorage() {
    if (!DataStorage) return;
    using Storage = DataStorage::CadFileDataStorage;
    for (const auto& record : DataStorage->Records) {
        const DataStorage::AcdsRecordColumn* id = record.FindColumn(Storage::AcDbDsId);
        const DataStorage::AcdsRecordColumn* data = record.FindColumn(Storage::AsmData);
        if (!id || !data) continue;
        std::shared_ptr<Entities::ModelerGeometry> geometry;
        if (!DocumentToBuild.TryGetCadObject(id->Handle, geometry)) {
            Notify("ModelerGeometry with handle " + std::to_string(id->Handle) + " not found in the document",
                   NotificationType::Warning);
            continue;
        }
        // A record whose data column carries no bytes empties the entity's data.
        geometry->AcisData = data->Data ? *data->Data : std::vector<std::uint8_t>{};
    }
}

}  // namespace Draftel::IO

#include "draftel/CadDocument.h"
#include "draftel/DataStorage/CadFileDataStorage.h"
#include "draftel/Entities/ModelerGeometry.h"
#include "draftel/Entities/Surface.h"

namespace Draftel {

std::shared_ptr<DataStorage::CadFileDataStorage> CadDocument::CreateDataStorage() const {
    std::vector<std::shared_ptr<Entities::ModelerGeometry>> geometries;
    objects_.ForEach([&](std::uint64_t, const MapEntry& entry) {
        auto geometry = std::dynamic_pointer_cast<Entities::ModelerGeometry>(entry.Object);
        // DXF output holds no surface record (surfaces are baked or left out): a storage record for
        // one would name a handle that the file does not hold.
        if (std::dynamic_pointer_cast<Entities::Surface>(geometry)) return;
        if (geometry && geometry->AcisData && !geometry->AcisData->empty()) geometries.push_back(std::move(geometry));
    });
    if (geometries.empty()) return nullptr;
    return std::make_shared<DataStorage::CadFileDataStorage>(geometries);
}

}  // namespace Draftel

#include "draftel/CadDocument.h"
#include "draftel/DataStorage/CadFileDataStorage.h"
#include "draftel/Entities/ModelerGeometry.h"

namespace Draftel {

std::shared_ptr<DataStorage::CadFileDataStorage> CadDocument::CreateDataStorage() const {
    std::vector<std::shared_ptr<Entities::ModelerGeometry>> geometries;
    objects_.ForEach([&](std::uint64_t, const MapEntry& entry) {
        auto geometry = std::dynamic_pointer_cast<Entities::ModelerGeometry>(entry.Object);
        if (geometry && geometry->AcisData && !geometry->AcisData->empty()) geometries.push_back(std::move(geometry));
    });
    if (geometries.empty()) return nullptr;
    return std::make_shared<DataStorage::CadFileDataStorage>(geometries);
}

}  // namespace Draftel

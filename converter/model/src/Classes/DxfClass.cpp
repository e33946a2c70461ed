/*
 * Keeps the class records of a drawing under their DXF names, one record for each name, and counts
 * and numbers them. Add reports a null or duplicate record by throwing, TryAdd by returning false.
 * MakeDxfClass builds a record that can then be added.
 */
#include "draftel/Classes/DxfClass.h"

#include "draftel/Exceptions.h"

namespace Draftel::Classes {

void DxfClassCollection::Add(const std::shared_ptr<DxfClass>& record) {
    if (!record) throw ArgumentNullException("item");
    if (!classes_.TryAdd(record->DxfName, record)) throw DuplicateKeyException(record->DxfName);
}

bool DxfClassCollection::TryAdd(const std::shared_ptr<DxfClass>& record) {
    return record && classes_.TryAdd(record->DxfName, record);
}

// Compares pointers, so another record with the same DXF name does not count as contained.
bool DxfClassCollection::Contains(const std::shared_ptr<DxfClass>& record) const {
    bool found = false;
    classes_.ForEach([&](const std::string&, const std::shared_ptr<DxfClass>& value) { found = found || value == record; });
    return found;
}

std::shared_ptr<DxfClass> DxfClassCollection::Find(const std::string& dxfName) const {
    const auto* found = classes_.Find(dxfName);
    return found ? *found : nullptr;
}

// The count goes to the record already stored under the name, even when the caller passes another
// object. Otherwise the passed record is added and its count starts again at 1, whatever it held
// before.
void DxfClassCollection::IncreaseInstanceCount(const std::shared_ptr<DxfClass>& record) {
    if (!record) return;
    if (auto* present = classes_.Find(record->DxfName)) {
        (*present)->InstanceCount += 1;
        return;
    }
    record->InstanceCount = 1;
    classes_.TryAdd(record->DxfName, record);
}

// Gives consecutive numbers from 500 in the order of the collection: three records get 500, 501
// and 502. Earlier numbers are overwritten.
void DxfClassCollection::ResetClassNumbers() {
    std::int16_t number = 500;
    classes_.ForEach([&](const std::string&, const std::shared_ptr<DxfClass>& record) { record->ClassNumber = number++; });
}

std::shared_ptr<DxfClass> MakeDxfClass(const char* dxfName, const char* cppClassName, const char* applicationName,
                                       std::uint16_t proxyFlags, bool isEntity, std::int16_t dwgVersion,
                                       std::int16_t maintenanceVersion) {
    auto record = std::make_shared<DxfClass>();
    record->DxfName = dxfName;
    record->CppClassName = cppClassName;
    record->ApplicationName = applicationName ? applicationName : DxfClass::DefaultApplicationName;
    record->ProxyFlags = static_cast<ProxyFlags>(proxyFlags);
    record->SetItemClassId(isEntity ? 498 : 499);
    record->DwgVersion = static_cast<ACadVersion>(dwgVersion);
    record->MaintenanceVersion = maintenanceVersion;
    return record;
}

}  // namespace Draftel::Classes

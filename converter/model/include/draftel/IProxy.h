#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "draftel/ACadVersion.h"
#include "draftel/Classes/DxfClass.h"

namespace Draftel {

// What a proxy entity and a proxy object carry of the application class they stand for.
class IProxy {
public:
    virtual ~IProxy() = default;

    // 498 for a proxy entity, 499 for a proxy object.
    std::int32_t ProxyClassId() const { return proxyClassId_; }
    // The class record's number, 0 without a record.
    std::int32_t ClassNumber() const { return DxfClass ? DxfClass->ClassNumber : 0; }

    std::shared_ptr<Classes::DxfClass> DxfClass;
    ACadVersion Version = static_cast<ACadVersion>(0);
    std::int32_t MaintenanceVersion = 0;
    bool OriginalDataFormatDxf = false;
    // The proxy's own object data, undecoded.
    std::optional<std::vector<std::uint8_t>> Data;

protected:
    explicit IProxy(std::int32_t proxyClassId) : proxyClassId_(proxyClassId) {}
    IProxy(const IProxy&) = default;

private:
    std::int32_t proxyClassId_;
};

}  // namespace Draftel

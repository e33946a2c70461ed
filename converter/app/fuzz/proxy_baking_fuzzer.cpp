// libFuzzer entry over proxy-graphics decoding and baking: the first byte picks the drawing version
// (it selects the lightweight-polyline coding), the rest is one entity's proxy-graphics block. The
// decoded primitives are baked as one proxy entity's. Any input must end normally or in an exception of the
// converter's failure path; anything else (a crash, a sanitizer report, a hang) is a finding. The
// DXF writer is left to the whole-conversion target: writing a drawing per input would cut the
// number of inputs tried here a hundredfold.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <span>

#include "draftel/Classes/DxfClass.h"
#include "draftel/Entities/UnknownEntity.h"
#include "draftel/dxf/ProxyGraphics/ProxyGeometryReader.h"
#include "plintor/Baking/DrawingProxyBaker.h"

namespace {

constexpr Draftel::ACadVersion versions[] = {
    Draftel::ACadVersion::AC1012, Draftel::ACadVersion::AC1014, Draftel::ACadVersion::AC1015,
    Draftel::ACadVersion::AC1018, Draftel::ACadVersion::AC1021, Draftel::ACadVersion::AC1024,
    Draftel::ACadVersion::AC1027, Draftel::ACadVersion::AC1032};

std::shared_ptr<Draftel::Classes::DxfClass> mechanicalClass() {
    auto record = std::make_shared<Draftel::Classes::DxfClass>();
    record->DxfName = "ACMPARTREF";
    record->CppClassName = "AcDbACMPARTREF";
    record->ApplicationName = "AcMechanical";
    record->SetItemClassId(498);
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Draftel::ACadVersion version = versions[data[0] % std::size(versions)];
    const std::span<const std::uint8_t> block(data + 1, size - 1);
    // One class record for every input; a drawing per input would cost more than the decoding.
    static const std::shared_ptr<Draftel::Classes::DxfClass> record = mechanicalClass();
    try {
        const Draftel::IO::ProxyGraphics::ProxyGeometryReader reader(version, nullptr);
        auto primitives = reader.TryReadGeometries(block, "fuzz");
        const auto proxy = std::make_shared<Draftel::Entities::UnknownEntity>(record);
        for (auto& primitive : primitives) proxy->ProxyGeometries().push_back(std::move(primitive));
        Draftel::ProxyBaking::DrawingProxyBaker::BakeUnknown(*proxy);
    } catch (const std::exception&) {
        // The converter's normal failure path.
    }
    return 0;
}

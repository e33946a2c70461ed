#pragma once

#include <cstdint>
#include <memory>

#include "draftel/Entities/LwPolyline.h"
#include "draftel/dxf/ProxyGraphics/ProxyRecord.h"

namespace Draftel::Entities::ProxyGraphics {

// A lightweight polyline plus the three bytes that trail it in the stream, carried as read.
class ProxyLwPolyine : public ProxyRecord<ProxyLwPolyine, GraphicsType::LwPolyine> {
public:
    ProxyLwPolyine() = default;
    // The copy owns a clone of the polyline.
    ProxyLwPolyine(const ProxyLwPolyine& other);
    ProxyLwPolyine& operator=(const ProxyLwPolyine&) = delete;

    // Owned by the primitive; null when absent.
    std::shared_ptr<Entities::LwPolyline> Entity;
    std::uint8_t Unknown1 = 0;
    std::uint8_t Unknown2 = 0;
    std::uint8_t Unknown3 = 0;
};

}  // namespace Draftel::Entities::ProxyGraphics

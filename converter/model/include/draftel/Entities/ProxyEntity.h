#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "draftel/Entities/Entity.h"
#include "draftel/IProxy.h"

namespace Draftel::Entities {

// A proxy entity of the drawing: its proxy graphics are decoded into the entity base, its own data
// stay bytes.
class ProxyEntity : public Entity, public IProxy {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(ProxyEntity)

public:
    static constexpr std::int32_t EntityProxyClassId = 498;

    ProxyEntity() : IProxy(EntityProxyClassId) {}
    ProxyEntity(const ProxyEntity&) = default;

    std::optional<std::vector<std::uint8_t>> BinaryData;
    std::optional<std::vector<std::uint8_t>> StringData;
};

}  // namespace Draftel::Entities

#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "draftel/IProxy.h"
#include "draftel/Objects/NonGraphicalObject.h"

namespace Draftel::Objects {

// A proxy object of the drawing, kept as bytes.
class ProxyObject : public NonGraphicalObject, public IProxy {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(ProxyObject)

public:
    static constexpr std::int32_t ObjectProxyClassId = 499;

    ProxyObject() : IProxy(ObjectProxyClassId) {}
    ProxyObject(const ProxyObject&) = default;

    std::optional<std::vector<std::uint8_t>> BinaryData;
};

}  // namespace Draftel::Objects

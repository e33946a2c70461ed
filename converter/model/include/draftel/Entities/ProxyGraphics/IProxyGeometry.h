#pragma once

#include <memory>

namespace Draftel::Entities::ProxyGraphics {

// One decoded proxy-graphics primitive; the reader fills an entity's list, the baker reads it.
class IProxyGeometry {
public:
    virtual ~IProxyGeometry() = default;
    // An independent copy of the same kind with equal values.
    virtual std::unique_ptr<IProxyGeometry> Clone() const = 0;
};

}  // namespace Draftel::Entities::ProxyGraphics

#pragma once

#include <memory>

#include "draftel/Entities/ProxyGraphics/IProxyGeometry.h"

namespace Draftel::Entities::ProxyGraphics {

// Gives a primitive record its kind and its clone. Records hold their parts by value, so the
// copy constructor already makes the independent copy that Clone promises.
template <typename Derived, ProxyGraphics::GraphicsType Kind, typename Base = IProxyGeometry>
class ProxyRecord : public Base {
public:
    ProxyGraphics::GraphicsType GraphicsType() const override { return Kind; }
    std::unique_ptr<IProxyGeometry> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace Draftel::Entities::ProxyGraphics

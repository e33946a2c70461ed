#pragma once

#include <cstdint>

namespace Draftel {

// Anything that has a handle in a drawing: every object, and the document itself (handle 0).
class IHandledCadObject {
public:
    virtual ~IHandledCadObject() = default;
    virtual std::uint64_t Handle() const = 0;
};

}  // namespace Draftel

#pragma once

#include <cstdint>
#include <optional>

#include "draftel/CadValue.h"

namespace Draftel::IO {
class CadDocumentBuilder;
}

namespace Draftel::IO::Templates {

// A typed value as read, with the handle of the object it names when it is of the handle kind.
// It points into the object that holds the value, which outlives the template.
class CadValueTemplate {
public:
    explicit CadValueTemplate(CadValue& value) : value_(&value) {}

    CadValue& Value() const { return *value_; }
    std::optional<std::uint64_t> ValueHandle;

    // The named object, when found, becomes the value (of the handle kind).
    void Build(CadDocumentBuilder& builder);

private:
    CadValue* value_;
};

}  // namespace Draftel::IO::Templates

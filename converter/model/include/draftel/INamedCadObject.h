#pragma once

#include <string>

#include "draftel/util/Event.h"

namespace Draftel {

struct OnNameChangedArgs {
    std::string OldName;
    std::string NewName;
};

// A named record or object whose container re-keys it when the name changes.
class INamedCadObject {
public:
    virtual ~INamedCadObject() = default;
    virtual std::string Name() const = 0;
    // Raised before the new name is stored; a handler that throws keeps the old name.
    Vexutil::Event<OnNameChangedArgs> OnNameChanged;
};

}  // namespace Draftel

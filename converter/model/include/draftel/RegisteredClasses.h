#pragma once

#include <vector>

#include "draftel/ClassInfo.h"

namespace Draftel {

// Every concrete and abstract class of the model that carries a declaration, base classes first.
const std::vector<const ClassInfo*>& RegisteredClasses();

}  // namespace Draftel

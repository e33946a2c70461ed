#pragma once

#include <deque>
#include <memory>

#include "draftel/CadObject.h"
#include "draftel/Entities/Entity.h"

namespace Draftel::IO {

// What one section hands on to a later one: the model- and paper-space entities that BLOCKS passes
// to ENTITIES, and the objects waiting for OBJECTS. Both are first in, first out.
class CadObjectHolder {
public:
    std::deque<std::shared_ptr<Draftel::Entities::Entity>> Entities;
    std::deque<std::shared_ptr<CadObject>> Objects;
};

}  // namespace Draftel::IO

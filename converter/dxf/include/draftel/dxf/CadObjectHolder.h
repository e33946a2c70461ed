#pragma once

#include <deque>
#include <memory>

#include "draftel/CadObject.h"
#include "draftel/Entities/Entity.h"

namespace Draftel::IO {

namespace DXF {
class RecordHandles;
}

// What one section hands on to a later one: the model- and paper-space entities that BLOCKS passes
// to ENTITIES, and the objects waiting for OBJECTS. Both are first in, first out. Handles, when set,
// hands out the handle of every record written (otherwise each record takes its object's).
class CadObjectHolder {
public:
    std::deque<std::shared_ptr<Draftel::Entities::Entity>> Entities;
    std::deque<std::shared_ptr<CadObject>> Objects;
    DXF::RecordHandles* Handles = nullptr;
};

}  // namespace Draftel::IO

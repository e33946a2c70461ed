// The declarations of the objects kept without interpretation; their names come from their class records.
#include "draftel/Entities/UnknownEntity.h"
#include "draftel/Objects/UnknownNonGraphicalObject.h"

namespace Draftel {

const ClassInfo& Entities::UnknownEntity::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Entities.UnknownEntity", &Entity::StaticTypeInfo(), nullptr, nullptr,
                                ObjectKind::UnknownEntity};
    return info;
}

const ClassInfo& Objects::UnknownNonGraphicalObject::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.UnknownNonGraphicalObject", &NonGraphicalObject::StaticTypeInfo(),
                                nullptr, nullptr, ObjectKind::UnknownNonGraphicalObject};
    return info;
}

}  // namespace Draftel

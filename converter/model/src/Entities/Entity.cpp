#include "draftel/Entities/Entity.h"

#include "draftel/Entities/Seqend.h"

namespace Draftel::Entities {

const ClassInfo& Entity::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Entities.Entity", &CadObject::StaticTypeInfo(), nullptr, "AcDbEntity",
                                ObjectKind::Abstract};
    return info;
}

const ClassInfo& Seqend::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Entities.Seqend", &Entity::StaticTypeInfo(), "SEQEND", nullptr,
                                ObjectKind::Seqend};
    return info;
}

}  // namespace Draftel::Entities

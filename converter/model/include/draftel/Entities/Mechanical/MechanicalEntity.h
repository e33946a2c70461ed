#pragma once

#include <memory>

#include "draftel/Entities/Entity.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/math/XYZ.h"

namespace Draftel::Entities::Mechanical {

// Base of the entities of mechanical applications that the model names but does not interpret.
class MechanicalEntity : public Entity {
    DRAFTEL_DECLARE_CLASS()

public:
    Vexmath::XYZ Position = Vexmath::XYZ::Zero;

protected:
    MechanicalEntity() = default;
    MechanicalEntity(const MechanicalEntity&) = default;
};

// A part balloon.
class AcmBalloon : public MechanicalEntity {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(AcmBalloon)

public:
    AcmBalloon() = default;
    AcmBalloon(const AcmBalloon&) = default;

    std::shared_ptr<Tables::BlockRecord> Block;
};

// A parts list.
class AcmPartList : public MechanicalEntity {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(AcmPartList)

public:
    AcmPartList() = default;
    AcmPartList(const AcmPartList&) = default;
};

// A part reference.
class AcmPartRef : public MechanicalEntity {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(AcmPartRef)

public:
    AcmPartRef() = default;
    AcmPartRef(const AcmPartRef&) = default;
};

}  // namespace Draftel::Entities::Mechanical

#include "draftel/Entities/Viewport.h"

#include "draftel/CadObjectExtensions.h"
#include "draftel/Tables/BlockRecord.h"

namespace Draftel::Entities {

std::int16_t Viewport::Id() const {
    const auto* record = dynamic_cast<const Tables::BlockRecord*>(Owner());
    if (!record) return 0;
    std::int16_t number = 0;
    for (const auto& entity : record->Entities().Items()) {
        if (!dynamic_cast<const Viewport*>(entity.get())) continue;
        ++number;
        if (entity.get() == this) return number;
    }
    return 0;
}

void Viewport::afterClone(const CadObject& source) {
    Entity::afterClone(source);
    const auto& viewport = static_cast<const Viewport&>(source);
    Boundary = viewport.Boundary ? CloneTyped(*viewport.Boundary) : nullptr;
    FrozenLayers.clear();
    for (const auto& layer : viewport.FrozenLayers) FrozenLayers.push_back(layer ? CloneTyped(*layer) : nullptr);
}

}  // namespace Draftel::Entities

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "draftel/Entities/Entity.h"
#include "draftel/Objects/NonGraphicalObject.h"

namespace Draftel::Objects {

// A named, selectable set of entities of one document. Each grouped entity lists the group among its
// reactors; the group only refers to its entities.
class Group : public NonGraphicalObject {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(Group)

public:
    Group() = default;
    explicit Group(const std::string& name) : NonGraphicalObject(name) {}
    // The copy groups no entities.
    Group(const Group& other) : NonGraphicalObject(other), Description(other.Description), Selectable(other.Selectable) {}

    std::string Description;
    bool Selectable = true;

    // In the order added; an entity added twice is listed twice.
    const std::vector<std::shared_ptr<Entities::Entity>>& Entities() const { return entities_; }
    // The group and the entity must belong to the same document (or both to none).
    void Add(const std::shared_ptr<Entities::Entity>& entity);

    // No name, a blank name or a name beginning with "*".
    bool IsUnnamed() const;

    void UnassignDocument() override;

private:
    std::vector<std::shared_ptr<Entities::Entity>> entities_;
};

}  // namespace Draftel::Objects

/*
 * Keeps a group and its entities tied together: adding an entity also registers the group as its
 * reactor, and detaching the group undoes both.
 */
#include "draftel/Objects/Group.h"

#include <algorithm>
#include <cctype>

#include "draftel/Exceptions.h"

namespace Draftel::Objects {

void Group::Add(const std::shared_ptr<Entities::Entity>& entity) {
    if (!entity) throw ArgumentNullException("entity");
    if (entity->Document() != Document()) {
        throw InvalidOperationException("The Group and the entity must belong to the same document.");
    }
    entities_.push_back(entity);
    entity->AddReactor(shared_from_this());
}

bool Group::IsUnnamed() const {
    const std::string name = Name();
    const bool blank = std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    // An empty name counts as blank because all_of is true for an empty range, so front is not
    // reached on an empty string.
    return blank || name.front() == '*';
}

void Group::UnassignDocument() {
    NonGraphicalObject::UnassignDocument();
    for (const auto& entity : entities_) entity->RemoveReactor(this);
    entities_.clear();
}

}  // namespace Draftel::Objects

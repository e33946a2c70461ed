/*
 * Looks up visibility states by name and deep-copies them with the parameter. After a clone,
 * afterClone replaces the entity list and the state table with clones, so the copy shares no such
 * objects with its source.
 */
#include "draftel/CadObjectExtensions.h"
#include "draftel/Exceptions.h"
#include "draftel/Objects/Evaluations/BlockParameters.h"
#include "draftel/util/CaseInsensitive.h"

namespace Draftel::Objects::Evaluations {

namespace {
template <typename T>
std::vector<std::shared_ptr<T>> clonesOfVisibilityItems(const std::vector<std::shared_ptr<T>>& items) {
    std::vector<std::shared_ptr<T>> copies;
    copies.reserve(items.size());
    // A null item stays null, so positions in the copy match those in the source.
    for (const auto& item : items) copies.push_back(item ? CloneTyped(*item) : nullptr);
    return copies;
}
}  // namespace

BlockVisibilityParameter::State BlockVisibilityParameter::State::Clone() const {
    State copy;
    copy.Name = Name;
    copy.Entities = clonesOfVisibilityItems(Entities);
    copy.Expressions = clonesOfVisibilityItems(Expressions);
    return copy;
}

void BlockVisibilityParameter::StateTable::Add(const State& state) {
    // Names are compared without regard to case, so "Open" and "OPEN" cannot both be added.
    if (Find(state.Name)) throw DuplicateKeyException(state.Name);
    states_.push_back(state);
}

// Returns a pointer to the stored state, not a copy, or nullptr when no name matches.
const BlockVisibilityParameter::State* BlockVisibilityParameter::StateTable::Find(const std::string& name) const {
    for (const State& state : states_) {
        if (Vexutil::Text::EqualsIgnoreCase(state.Name, name)) return &state;
    }
    return nullptr;
}

void BlockVisibilityParameter::afterClone(const CadObject& source) {
    Block1PtParameter::afterClone(source);
    const auto& original = static_cast<const BlockVisibilityParameter&>(source);
    Entities = clonesOfVisibilityItems(original.Entities);
    // The table is emptied first, because states carried over from the source would have the same
    // names and make Add throw.
    states_ = StateTable();
    for (const State& state : original.states_.Values()) states_.Add(state.Clone());
}

}  // namespace Draftel::Objects::Evaluations

/*
 * Pairs entities with sort handles and hands them out in ascending handle order. Add only appends;
 * the sorting happens in begin, each time it is called.
 */
#include "draftel/Objects/SortEntitiesTable.h"

#include <algorithm>

#include "draftel/Tables/BlockRecord.h"

namespace Draftel::Objects {

int SortEntitiesTable::Sorter::CompareTo(const Sorter& other) const {
    // Compared rather than subtracted, because a 64-bit difference need not fit the int result.
    if (SortHandle < other.SortHandle) return -1;
    return SortHandle > other.SortHandle ? 1 : 0;
}

std::string SortEntitiesTable::Sorter::ToString() const {
    return std::to_string(SortHandle) + " | " + (Entity ? Entity->ToString() : "");
}

SortEntitiesTable::SortEntitiesTable() : NonGraphicalObject(DictionaryEntryName) {}

SortEntitiesTable::SortEntitiesTable(const std::shared_ptr<Tables::BlockRecord>& owner)
    : NonGraphicalObject(DictionaryEntryName), blockOwner_(owner) {}

void SortEntitiesTable::Add(const std::shared_ptr<Entities::Entity>& entity, std::uint64_t sorterHandle) {
    sorters_.emplace_back(entity, sorterHandle);
}

// Sorts the table in place, so iterators and positions taken earlier may then show other sorters.
std::vector<SortEntitiesTable::Sorter>::const_iterator SortEntitiesTable::begin() {
    // Stable, so that a drawing reads and writes the same order on every run.
    std::stable_sort(sorters_.begin(), sorters_.end(),
                     [](const Sorter& a, const Sorter& b) { return a.CompareTo(b) < 0; });
    return sorters_.cbegin();
}

std::uint64_t SortEntitiesTable::GetSorterHandle(const Entities::Entity& entity) const {
    // The first entry for the same object wins, compared by address; an entity without one falls
    // back to its own handle.
    for (const auto& sorter : sorters_) {
        if (sorter.Entity.get() == &entity) return sorter.SortHandle;
    }
    return entity.Handle();
}

std::shared_ptr<Classes::DxfClass> SortEntitiesTable::GetDxfClass() const {
    return Classes::MakeDxfClass("SORTENTSTABLE", "AcDbSortentsTable", nullptr, 0, false, 21, 0);
}

}  // namespace Draftel::Objects

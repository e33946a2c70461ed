#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draftel/Classes/DxfClass.h"
#include "draftel/Entities/Entity.h"
#include "draftel/Objects/NonGraphicalObject.h"

namespace Draftel::Tables {
class BlockRecord;
}

namespace Draftel::Objects {

// The draw order of one block record's entities, kept in the record's extension dictionary under
// "ACAD_SORTENTS". Entities are drawn by ascending sort handle; one without an entry sorts by its own
// handle.
class SortEntitiesTable : public NonGraphicalObject, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(SortEntitiesTable)

public:
    static constexpr const char* DictionaryEntryName = "ACAD_SORTENTS";

    // One entity with its draw-order key (a key, not the handle of any object).
    struct Sorter {
        Sorter(std::shared_ptr<Entities::Entity> entity, std::uint64_t sortHandle)
            : SortHandle(sortHandle), Entity(std::move(entity)) {}

        std::uint64_t SortHandle = 0;
        // May be absent.
        std::shared_ptr<Entities::Entity> Entity;

        // -1, 0 or 1 by unsigned sort handle.
        int CompareTo(const Sorter& other) const;
        // The sort handle in decimal, " | ", the entity's text.
        std::string ToString() const;
    };

    SortEntitiesTable();
    explicit SortEntitiesTable(const std::shared_ptr<Tables::BlockRecord>& owner);
    // The copy has no sorters.
    SortEntitiesTable(const SortEntitiesTable& other) : NonGraphicalObject(other), blockOwner_(other.blockOwner_) {}

    // The block record whose entities are ordered, or null.
    std::shared_ptr<Tables::BlockRecord> BlockOwner() const { return blockOwner_.lock(); }
    // For the reader, which meets the table before it has resolved the record.
    void SetBlockOwner(const std::shared_ptr<Tables::BlockRecord>& owner) { blockOwner_ = owner; }

    void Add(const std::shared_ptr<Entities::Entity>& entity, std::uint64_t sorterHandle);
    int Count() const { return static_cast<int>(sorters_.size()); }

    // Enumerating puts the sorters in draw order first (stably: equal sort handles keep their order),
    // so the table itself is left in that order.
    std::vector<Sorter>::const_iterator begin();
    std::vector<Sorter>::const_iterator end() const { return sorters_.cend(); }

    // The sort handle of the first sorter of the entity, or the entity's own handle.
    std::uint64_t GetSorterHandle(const Entities::Entity& entity) const;

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;

private:
    // Weak: the table lives in its block record's extension dictionary.
    std::weak_ptr<Tables::BlockRecord> blockOwner_;
    std::vector<Sorter> sorters_;
};

}  // namespace Draftel::Objects

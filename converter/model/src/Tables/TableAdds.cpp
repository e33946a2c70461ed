/*
 * Adds block records and viewports whose names may already be taken: a second anonymous block is
 * renamed, and a repeated viewport name goes to addHandlePrefix.
 */
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/Tables/Collections/VPortsTable.h"

namespace Draftel::Tables::Collections {

void BlockRecordsTable::Add(const EntryPtr& entry) {
    if (!entry) throw ArgumentNullException("item");
    EntryPtr existing;
    if (entry->IsAnonymous() && TryGetValue(entry->Name(), existing)) {
        // Adding the same record again is refused here, before the rename below could change the
        // name of a record the table already holds.
        if (existing == entry) {
            throw ArgumentException("The BlockRecord with name " + entry->Name() + " has already been added.");
        }
        entry->SetName(createName(BlockRecord::AnonymousPrefix));
    }
    Table<BlockRecord>::Add(entry);
}

void VPortsTable::Add(const EntryPtr& entry) {
    if (!entry) throw ArgumentNullException("item");
    if (!Contains(entry->Name())) {
        add(entry->Name(), entry);
    } else {
        addHandlePrefix(entry);
    }
}

}  // namespace Draftel::Tables::Collections

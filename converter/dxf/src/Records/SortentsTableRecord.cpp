// SORTENTSTABLE: the draw order of one block record's entities.
#include "draftel/Objects/SortEntitiesTable.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/dxf/DxfObjectRecords.h"
#include "draftel/dxf/DxfObjectsSectionWriter.h"

namespace Draftel::IO::DXF::Records {

void WriteSortentsTable(DxfObjectsSectionWriter& section, Objects::SortEntitiesTable& table) {
    IDxfStreamWriter& writer = section.Stream();
    writer.Write(100, "AcDbSortentsTable");
    writer.WriteHandle(330, table.BlockOwner().get());
    for (const auto& sorter : table) {
        writer.WriteHandle(331, sorter.Entity.get());
        // The sort key is written even when its entity is gone.
        writer.Write(5, sorter.SortHandle);
    }
}

}  // namespace Draftel::IO::DXF::Records

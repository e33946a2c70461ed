/*
 * Writes the blocks section and the entities section, which are linked by the queue
 * Holder.Entities. Each block record gives a block start, its entities and a block end, but the
 * entities of model space and paper space are queued instead, and the entities section then
 * empties that queue in order. The blocks section must therefore be written first.
 */
#include "draftel/dxf/DxfBlocksSectionWriter.h"

#include "draftel/Exceptions.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/util/CaseInsensitive.h"

namespace Draftel::IO::DXF {

using Tables::BlockRecord;

void DxfBlocksSectionWriter::writeSection() {
    const auto& records = _document.BlockRecords();
    if (!records) return;
    for (const auto& record : records->Entries()) {
        writeBlock(*record->BlockEntity());
        const std::string name = record->Name();
        // The whole name is compared, ignoring case: a block whose name merely begins like one of
        // these keeps its entities inside the block.
        const bool isLayoutSpace = Vexutil::Text::EqualsIgnoreCase(name, BlockRecord::ModelSpaceName) ||
                                   Vexutil::Text::EqualsIgnoreCase(name, BlockRecord::PaperSpaceName);
        for (const auto& entity : record->Entities().Items()) {
            if (isLayoutSpace) {
                Holder.Entities.push_back(entity);
            } else {
                writeEntity(*entity);
            }
        }
        writeBlockEnd(*record->BlockEnd());
    }
}

void DxfBlocksSectionWriter::writeBlock(Blocks::Block& block) {
    const BlockRecord* record = block.BlockOwner();
    // Codes 2 and 3 take the name from the record, so this is checked before any pair is written.
    if (!record) throw InvalidOperationException("The block has no block record to name it.");
    const DxfClassMap& map = ClassMap<Blocks::Block>();
    _writer.Write(0, "BLOCK");
    writeCommonObjectData(block);
    writeCommonEntityData(block);
    _writer.Write(100, "AcDbBlockBegin", &map);
    if (block.XRefPath && !block.XRefPath->empty()) _writer.Write(1, *block.XRefPath, &map);
    _writer.Write(2, record->Name(), &map);
    _writer.Write(70, static_cast<std::int16_t>(block.Flags), &map);
    if (Version() >= ACadVersion::AC1015 && block.IsUnloaded) _writer.Write(71, std::int32_t{1}, &map);
    _writer.Write(10, block.BasePoint, &map);
    _writer.Write(3, record->Name(), &map);
    _writer.Write(4, block.Comments, &map);
}

void DxfBlocksSectionWriter::writeBlockEnd(Blocks::BlockEnd& blockEnd) {
    _writer.Write(0, "ENDBLK");
    writeCommonObjectData(blockEnd);
    _writer.Write(100, "AcDbEntity");
    _writer.Write(8, blockEnd.Layer()->Name());
    _writer.Write(100, "AcDbBlockEnd");
}

void DxfEntitiesSectionWriter::writeSection() {
    while (!Holder.Entities.empty()) {
        // The copied pointer keeps the entity alive after it leaves the queue.
        const std::shared_ptr<Entities::Entity> entity = Holder.Entities.front();
        Holder.Entities.pop_front();
        writeEntity(*entity);
    }
}

}  // namespace Draftel::IO::DXF

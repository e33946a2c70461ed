/*
 * Builds table entities, with or without a block to insert, and names their DXF class. Both
 * constructors allocate fresh content, break data and row ranges, so none of these pointers starts
 * out null or shared with another new table.
 */
#include "draftel/Entities/TableEntity.h"

namespace Draftel::Entities {

namespace {
std::shared_ptr<Objects::TableContent> newTableContent() {
    auto content = std::make_shared<Objects::TableContent>();
    // Each content gets a style object of its own.
    content->Style = std::make_shared<Objects::TableStyle>("Standard");
    return content;
}
}  // namespace

TableEntity::TableEntity()
    : content_(newTableContent()),
      breakData_(std::make_shared<TableBreakData>()),
      breakRowRanges_(std::make_shared<std::vector<BreakRowRange>>()) {}

TableEntity::TableEntity(const std::shared_ptr<Tables::BlockRecord>& block)
    : Insert(block),
      content_(newTableContent()),
      breakData_(std::make_shared<TableBreakData>()),
      breakRowRanges_(std::make_shared<std::vector<BreakRowRange>>()) {}

std::shared_ptr<Classes::DxfClass> TableEntity::GetDxfClass() const {
    return Classes::MakeDxfClass("ACAD_TABLE", "AcDbTable", nullptr, 0x401, true, 25, 0);
}

}  // namespace Draftel::Entities

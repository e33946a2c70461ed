#pragma once

#include "draftel/Tables/TableEntry.h"
#include "draftel/Tables/Collections/Table.h"
#include "draftel/dxf/DxfSectionWriterBase.h"

namespace Draftel::IO::DXF {

// The TABLES section: the nine symbol tables in their fixed order, each a TABLE record, one record
// per valid entry (invalid ones are skipped with a Warning) and ENDTAB.
class DxfTablesSectionWriter : public DxfSectionWriterBase {
public:
    using DxfSectionWriterBase::DxfSectionWriterBase;

    std::string SectionName() const override { return "TABLES"; }

protected:
    void writeSection() override;

private:
    template <typename T>
    void writeTable(Tables::Collections::Table<T>* table, bool isDimensionStyles = false);
    void writeEntry(Tables::TableEntry& entry);
};

}  // namespace Draftel::IO::DXF

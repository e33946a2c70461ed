/*
 * Writes the symbol tables of the document, each as a TABLE pair, a head, its records and an
 * ENDTAB pair. writeSection gives the order of the tables; writeTable writes the frame and drops
 * entries whose names the target version does not take; writeEntry writes the pairs the records
 * share and then picks the TableRecords function by the entry's dynamic type. The pairs go out
 * through the same _writer, so the order of the calls is the order in the output.
 */
#include "draftel/dxf/DxfTablesSectionWriter.h"

#include "draftel/Exceptions.h"
#include "draftel/Tables/AppId.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/AppIdsTable.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/Tables/Collections/DimensionStylesTable.h"
#include "draftel/Tables/Collections/LayersTable.h"
#include "draftel/Tables/Collections/LineTypesTable.h"
#include "draftel/Tables/Collections/TextStylesTable.h"
#include "draftel/Tables/Collections/UCSTable.h"
#include "draftel/Tables/Collections/VPortsTable.h"
#include "draftel/Tables/Collections/ViewsTable.h"
#include "draftel/dxf/DxfTableEntryNames.h"
#include "draftel/dxf/DxfTableEntryRecords.h"

namespace Draftel::IO::DXF {

void DxfTablesSectionWriter::writeSection() {
    writeTable(_document.VPorts().get());
    writeTable(_document.LineTypes().get());
    writeTable(_document.Layers().get());
    writeTable(_document.TextStyles().get());
    writeTable(_document.Views().get());
    writeTable(_document.UCSs().get());
    writeTable(_document.AppIds().get());
    writeTable(_document.DimensionStyles().get(), true);
    writeTable(_document.BlockRecords().get());
}

template <typename T>
void DxfTablesSectionWriter::writeTable(Tables::Collections::Table<T>* table, bool isDimensionStyles) {
    // A drawing read without one of its tables has nothing to write for it.
    if (!table) return;
    _writer.Write(0, "TABLE");
    _writer.Write(2, table->ObjectName());
    writeCommonObjectData(*table);
    _writer.Write(100, "AcDbSymbolTable");
    const int count = table->Count();
    // The pair takes a signed 16-bit number: 32767 entries are written as such, while 32768 would
    // not fit and become 0.
    _writer.Write(70, static_cast<std::int16_t>(count > 32767 ? 0 : count));
    if (isDimensionStyles) _writer.Write(100, "AcDbDimStyleTable");

    for (const auto& entry : table->Entries()) {
        // A refused name costs that one entry and a warning, not the whole write. A plain name of
        // 40 letters, for example, is skipped before AC1015 and written from AC1015 on.
        if (!IsWritableTableEntryName(entry->Name(), Version())) {
            notify(std::string(entry->TypeInfo().FullName) + " with name " + entry->Name() +
                       " is not valid for version " + ToString(Version()) + ".",
                   NotificationType::Warning);
            continue;
        }
        writeWholeRecord(*entry, [&] { writeEntry(*entry); });
    }
    _writer.Write(0, "ENDTAB");
}

void DxfTablesSectionWriter::writeEntry(Tables::TableEntry& entry) {
    using namespace Draftel::Tables;
    _writer.Write(0, entry.ObjectName());
    writeCommonObjectData(entry);
    _writer.Write(100, "AcDbSymbolTableRecord");
    _writer.Write(100, entry.SubclassMarker());

    const auto* style = dynamic_cast<const TextStyle*>(&entry);
    // A style that stands for a shape file keeps its name pair, but with an empty text in place of
    // the name.
    _writer.Write(2, style && style->IsShapeFile() ? std::string() : entry.Name());
    const bool isBlockRecord = dynamic_cast<const BlockRecord*>(&entry) != nullptr;
    // Block records get no flags pair here; what follows their name is left to WriteBlockRecord.
    if (!isBlockRecord) _writer.Write(70, static_cast<std::int16_t>(entry.Flags()));

    if (auto* record = dynamic_cast<BlockRecord*>(&entry)) {
        TableRecords::WriteBlockRecord(*this, *record);
    } else if (auto* layer = dynamic_cast<Layer*>(&entry)) {
        TableRecords::WriteLayer(*this, *layer);
    } else if (auto* lineType = dynamic_cast<LineType*>(&entry)) {
        TableRecords::WriteLineType(*this, *lineType);
    } else if (auto* textStyle = dynamic_cast<TextStyle*>(&entry)) {
        TableRecords::WriteTextStyle(*this, *textStyle);
    } else if (auto* view = dynamic_cast<View*>(&entry)) {
        TableRecords::WriteView(*this, *view);
    } else if (auto* ucs = dynamic_cast<UCS*>(&entry)) {
        TableRecords::WriteUcs(*this, *ucs);
    } else if (auto* vport = dynamic_cast<VPort*>(&entry)) {
        TableRecords::WriteVPort(*this, *vport);
    } else if (auto* dimensionStyle = dynamic_cast<DimensionStyle*>(&entry)) {
        TableRecords::WriteDimensionStyle(*this, *dimensionStyle);
    } else if (dynamic_cast<AppId*>(&entry) == nullptr) {
        // An AppId has nothing beyond the shared pairs and passes through. Any other type without
        // a branch above ends the write here, after its first pairs have already gone out.
        throw NotImplementedException(std::string("TableEntry not implemented ") + entry.TypeInfo().FullName);
    }
    // Extended data closes the record, so it has to follow the pairs that belong to the type.
    writeExtendedData(entry.ExtendedData());
}

}  // namespace Draftel::IO::DXF

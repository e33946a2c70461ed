/*
 * Reads the control objects that list the entries of each table, and the block header with its
 * block's settings and links. Entries are gathered as handles in the templates, while most tables
 * are also handed to the builder. readDocumentTableEntries does the shared part, and the special
 * controls read their extra handles straight after it.
 */
#include "draftel/Tables/AppId.h"
#include "draftel/Tables/DimensionStyle.h"
#include "draftel/Tables/Layer.h"
#include "draftel/Tables/TextStyle.h"
#include "draftel/Tables/UCS.h"
#include "draftel/Tables/VPort.h"
#include "draftel/Tables/View.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/CadBlockRecordTemplates.h"
#include "draftel/dwg/templates/CadViewportEntityControlTemplate.h"
#include "draftel/util/CaseInsensitive.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;
using Tables::BlockRecord;

void DwgObjectReader::readDocumentTableEntries(CadTemplate& cadTemplate, HandleSet& entries) {
    readCommonNonEntityData(cadTemplate);
    const std::int32_t count = _objectReader->ReadBitLong();
    // The count is in the object data and the handles are in the handle stream, so the check uses
    // the latter with a least size of one byte per handle.
    checkCount(count, 8, *_handlesReader, "table entries");
    for (std::int32_t i = 0; i < count; ++i) entries.Add(handleReference());
}

// Reads a table that has nothing beyond its entries. The caller's pointer is set last, so if
// reading throws it keeps its former value.
template <typename TTable, typename TEntry>
DwgObjectReader::TemplatePtr DwgObjectReader::readDocumentTable(std::shared_ptr<TTable>& builderTable) {
    auto table = std::make_shared<TTable>();
    auto cadTemplate = NewTemplate<CadTableTemplate<TEntry>>(table);
    readDocumentTableEntries(*cadTemplate, cadTemplate->Entries);
    builderTable = table;
    return cadTemplate;
}

// The template's body is in this source file, so each table type used from another one needs an
// explicit instantiation here. A new table without one fails at link time.
template DwgObjectReader::TemplatePtr
DwgObjectReader::readDocumentTable<Tables::Collections::LayersTable, Tables::Layer>(
    std::shared_ptr<Tables::Collections::LayersTable>&);
template DwgObjectReader::TemplatePtr
DwgObjectReader::readDocumentTable<Tables::Collections::TextStylesTable, Tables::TextStyle>(
    std::shared_ptr<Tables::Collections::TextStylesTable>&);
template DwgObjectReader::TemplatePtr
DwgObjectReader::readDocumentTable<Tables::Collections::ViewsTable, Tables::View>(
    std::shared_ptr<Tables::Collections::ViewsTable>&);
template DwgObjectReader::TemplatePtr DwgObjectReader::readDocumentTable<Tables::Collections::UCSTable, Tables::UCS>(
    std::shared_ptr<Tables::Collections::UCSTable>&);
template DwgObjectReader::TemplatePtr
DwgObjectReader::readDocumentTable<Tables::Collections::VPortsTable, Tables::VPort>(
    std::shared_ptr<Tables::Collections::VPortsTable>&);
template DwgObjectReader::TemplatePtr
DwgObjectReader::readDocumentTable<Tables::Collections::AppIdsTable, Tables::AppId>(
    std::shared_ptr<Tables::Collections::AppIdsTable>&);
template DwgObjectReader::TemplatePtr
DwgObjectReader::readDocumentTable<Tables::Collections::DimensionStylesTable, Tables::DimensionStyle>(
    std::shared_ptr<Tables::Collections::DimensionStylesTable>&);

DwgObjectReader::TemplatePtr DwgObjectReader::readBlockControlObject() {
    auto table = std::make_shared<Tables::Collections::BlockRecordsTable>();
    auto cadTemplate = NewTemplate<CadBlockCtrlObjectTemplate>(table);
    readDocumentTableEntries(*cadTemplate, cadTemplate->Entries);
    // The model space and paper space handles follow the listed entries and are kept apart from
    // them in the template.
    cadTemplate->ModelSpaceHandle = handleReference();
    cadTemplate->PaperSpaceHandle = handleReference();
    _builder.BlockRecords = table;
    return cadTemplate;
}

// The two extra handles are added to the same set as the listed entries, and must be read after
// them.
DwgObjectReader::TemplatePtr DwgObjectReader::readLTypeControlObject() {
    auto table = std::make_shared<Tables::Collections::LineTypesTable>();
    auto cadTemplate = NewTemplate<CadTableTemplate<Tables::LineType>>(table);
    readDocumentTableEntries(*cadTemplate, cadTemplate->Entries);
    // The by-block and by-layer line types are stored apart from the listed entries.
    cadTemplate->Entries.Add(handleReference());
    cadTemplate->Entries.Add(handleReference());
    _builder.LineTypesTable = table;
    return cadTemplate;
}

// No table is created and the builder gets none; the template just carries the entry handles.
DwgObjectReader::TemplatePtr DwgObjectReader::readViewportEntityControl() {
    auto cadTemplate = NewTemplate<CadViewportEntityControlTemplate>();
    readDocumentTableEntries(*cadTemplate, cadTemplate->EntryHandles);
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readBlockHeader() {
    auto record = std::make_shared<BlockRecord>();
    auto cadTemplate = NewTemplate<CadBlockRecordTemplate>(record);
    // The template is registered before anything is read, so it is in the builder's list even if a
    // later read throws.
    _builder.BlockRecordTemplates.push_back(cadTemplate);
    readCommonNonEntityData(*cadTemplate);

    const std::string name = _textReader->ReadVariableText();
    // Only the model space and paper space names are set here, whatever their case. For other
    // blocks the name is read to pass over it and the record's name is left alone.
    if (Vexutil::Text::EqualsIgnoreCase(name, BlockRecord::ModelSpaceName) ||
        Vexutil::Text::EqualsIgnoreCase(name, BlockRecord::PaperSpaceName)) {
        record->SetName(name);
    }
    readXrefDependantBit(*record);

    Blocks::Block& block = *record->BlockEntity();
    using Tables::BlockTypeFlags;
    if (_objectReader->ReadBit()) block.Flags = block.Flags | BlockTypeFlags::Anonymous;
    _objectReader->ReadBit();
    const bool isXref = _objectReader->ReadBit();
    if (isXref) block.Flags = block.Flags | BlockTypeFlags::XRef;
    const bool isOverlay = _objectReader->ReadBit();
    if (isOverlay) block.Flags = block.Flags | BlockTypeFlags::XRefOverlay;
    if (R2000Plus) block.IsUnloaded = _objectReader->ReadBit();

    std::int32_t ownedCount = 0;
    // External references and overlays store no owned count. It then stays 0, and the handle loop
    // below reads nothing.
    if (R2004Plus && !isXref && !isOverlay) {
        ownedCount = _objectReader->ReadBitLong();
        checkCount(ownedCount, 8, *_handlesReader, "owned objects");
    }
    block.BasePoint = _objectReader->Read3BitDouble();
    block.XRefPath = _textReader->ReadVariableText();

    std::int64_t insertCount = 0;
    // The number of inserts isn't stored as a number: it is the run of nonzero bytes before a zero
    // byte. Bytes 1, 1, 1, 0 mean 3 inserts, whose handles are read at the end.
    if (R2000Plus) {
        while (_objectReader->ReadByte() != 0) ++insertCount;
        block.Comments = _textReader->ReadVariableText();
        const std::int32_t previewSize = _objectReader->ReadBitLong();
        // A size of zero or less means no preview, and no bytes are read.
        record->Preview = previewSize > 0 ? _objectReader->ReadBytes(previewSize) : std::vector<std::uint8_t>{};
    }
    if (R2007Plus) {
        record->Units = static_cast<Tables::UnitsType>(_objectReader->ReadBitShort());
        record->IsExplodable = _objectReader->ReadBit();
        record->CanScale = _objectReader->ReadByte() > 0;
    }

    // This handle isn't kept, but skipping the read would shift every handle after it by one.
    handleReference();
    cadTemplate->BeginBlockHandle = handleReference();
    // Up to R2000 the contents are given by the first and last entity; from R2004 on the counted
    // list below replaces the pair. References and overlays have neither.
    if (R13_15Only && !isXref && !isOverlay) {
        cadTemplate->FirstEntityHandle = handleReference();
        cadTemplate->LastEntityHandle = handleReference();
    }
    cadTemplate->OwnedObjectsHandlers.Reserve(static_cast<std::size_t>(ownedCount));
    for (std::int32_t i = 0; i < ownedCount; ++i) cadTemplate->OwnedObjectsHandlers.Add(handleReference());
    // The end block handle follows the owned handles, so its place depends on ownedCount being
    // right.
    cadTemplate->EndBlockHandle = handleReference();
    if (R2000Plus) {
        // Insert handles come after the end block and before the layout, in the number counted
        // from the marker bytes above.
        checkCount(insertCount, 8, *_handlesReader, "inserts");
        for (std::int64_t i = 0; i < insertCount; ++i) cadTemplate->InsertHandles.push_back(handleReference());
        cadTemplate->LayoutHandle = handleReference();
    }
    return cadTemplate;
}

}  // namespace Draftel::IO::DWG

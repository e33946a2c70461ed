#include "draftel/dwg/templates/CadBlockRecordTemplates.h"

#include "draftel/Blocks/Block.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/Entities/AttributeBase.h"
#include "draftel/Objects/Layout.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/util/CaseInsensitive.h"

namespace Draftel::IO::Templates {

using Tables::BlockRecord;

void CadBlockCtrlObjectTemplate::build(CadDocumentBuilder& builder) {
    CadTableTemplate::build(builder);
    // The file stores these two records apart from the listed entries. A record listed among the
    // entries as well is already in the table and is not added twice.
    for (const auto& handle : {ModelSpaceHandle, PaperSpaceHandle}) {
        std::shared_ptr<BlockRecord> record;
        if (!builder.TryGetCadObject(handle, record) || record->Owner() == Object().get()) continue;
        addEntry(builder, *handle);
    }
}

void CadBlockRecordTemplate::SetBlockToRecord(CadDocumentBuilder& builder,
                                              const DWG::DwgHeaderHandlesCollection& headerHandles) {
    const auto record = Object();
    // A damaged file can name one BLOCK or ENDBLK from two records: the first record keeps it, the
    // second keeps the one it was made with, so that no marker is written twice under one handle.
    const auto heldElsewhere = [&](const Draftel::CadObject& marker, const char* kind) {
        const auto* holder = dynamic_cast<const BlockRecord*>(marker.Owner());
        if (!holder || holder == record.get()) return false;
        if (holder->BlockEntity().get() != &marker && holder->BlockEnd().get() != &marker) return false;
        builder.Notify("Block record " + record->Name() + " names the " + kind + " of block record " + holder->Name() +
                           "; it keeps one of its own",
                       NotificationType::Warning);
        return true;
    };
    std::shared_ptr<Blocks::Block> block;
    if (builder.TryGetCadObject(BeginBlockHandle, block) && !heldElsewhere(*block, "block begin")) {
        if (const BlockRecord* temporary = block->BlockOwner(); temporary && temporary != record.get() &&
                                                                  !temporary->Name().empty()) {
            record->SetName(temporary->Name());
        }
        const auto& provisional = record->BlockEntity();
        block->Flags = provisional->Flags;
        block->BasePoint = provisional->BasePoint;
        block->XRefPath = provisional->XRefPath;
        block->Comments = provisional->Comments;
        block->IsUnloaded = provisional->IsUnloaded;
        block->SetOwner(nullptr);
        record->SetBlockEntity(block);
    }
    std::shared_ptr<Blocks::BlockEnd> blockEnd;
    if (builder.TryGetCadObject(EndBlockHandle, blockEnd) && !heldElsewhere(*blockEnd, "block end")) {
        blockEnd->SetOwner(nullptr);
        record->SetBlockEnd(blockEnd);
    }
    ensureCorrectNaming(builder, headerHandles.MODEL_SPACE(), BlockRecord::ModelSpaceName);
    ensureCorrectNaming(builder, headerHandles.PAPER_SPACE(), BlockRecord::PaperSpaceName);
}

void CadBlockRecordTemplate::ensureCorrectNaming(CadDocumentBuilder& builder, std::optional<std::uint64_t> headerHandle,
                                                 const std::string& name) {
    const auto record = Object();
    if (!headerHandle || *headerHandle != record->Handle()) return;
    if (Vexutil::Text::EqualsIgnoreCase(record->Name(), name)) return;
    builder.Notify("Invalid name for " + record->Name() + " changed to " + name, NotificationType::Warning);
    record->SetName(name);
}

void CadBlockRecordTemplate::build(CadDocumentBuilder& builder) {
    CadTemplate::build(builder);
    // The record's side of the link only; the layout's template links the layout to its record.
    std::shared_ptr<Objects::Layout> layout;
    if (builder.TryGetCadObject(LayoutHandle, layout)) Object()->SetLayout(layout);
    if (FirstEntityHandle && *FirstEntityHandle != 0) {
        for (const auto& entity : getEntitiesCollection<Entities::Entity>(builder, *FirstEntityHandle,
                                                                           LastEntityHandle.value_or(0))) {
            addEntity(builder, entity);
        }
    } else {
        for (const std::uint64_t handle : OwnedObjectsHandlers) {
            std::shared_ptr<Entities::Entity> entity;
            if (builder.TryGetCadObject(handle, entity)) addEntity(builder, entity);
        }
    }
}

void CadBlockRecordTemplate::addEntity(CadDocumentBuilder& builder, const std::shared_ptr<Entities::Entity>& entity) {
    if (&entity->TypeInfo() == &Entities::UnknownEntity::StaticTypeInfo() && !builder.KeepUnknownEntities()) return;
    // Some writers link an insert's attributes into the block's own chain; an attribute only ever
    // belongs to its insert, which takes it from its own list.
    if (ObjectAs<Entities::AttributeEntity>(entity.get())) {
        builder.Notify("Attribute " + std::to_string(entity->Handle()) + " listed by block record " + Object()->Name() +
                           " is left to its insert",
                       NotificationType::Warning);
        return;
    }
    // An entity that another record (or this one) already holds is listed twice: it stays where it
    // is and the rest of the block is still read.
    if (entity->Owner() != nullptr) {
        builder.Notify("Entity " + entity->ToString() + " listed by block record " + Object()->Name() +
                           " already belongs to another owner; it is left where it is",
                       NotificationType::Warning);
        return;
    }
    // Joining the record attaches the entity to the document: it had better join on its own layer
    // and line type than be filed on the defaults and moved by its build.
    auto* entityTemplate = builder.FiledEntityTemplate(entity->Handle());
    if (entityTemplate && entityTemplate->CadObject().get() != entity.get()) entityTemplate = nullptr;
    if (entityTemplate) entityTemplate->TakeReferencesEarly(builder);
    Object()->Entities().Add(entity);
    if (entityTemplate) builder.BuildJoinedEntity(*entityTemplate);
}

}  // namespace Draftel::IO::Templates

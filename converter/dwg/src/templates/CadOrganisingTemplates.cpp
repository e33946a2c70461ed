/*
 * Fills groups, draw-order tables and multiline styles from the handles and indexes they list.
 * Groups depend on other templates: a member's own template is built first, and the member must
 * belong to a document before it is added. The sort table pairs entities with sort handles, and
 * the multiline style lets each of its elements find a line type. Problems are reported to the
 * builder, and the build goes on with the next entry where it can.
 */
#include "draftel/dwg/templates/CadOrganisingTemplates.h"

#include "draftel/CadUtils.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/LineType.h"
#include "draftel/dwg/builders/CadDocumentBuilder.h"
#include "draftel/dwg/templates/CadEntityTemplate.h"
#include "draftel/util/CaseInsensitive.h"

namespace Draftel::IO::Templates {

void CadGroupTemplate::build(CadDocumentBuilder& builder) {
    CadTemplate::build(builder);
    const auto group = Object();
    for (const std::uint64_t handle : Handles) {
        std::shared_ptr<Entities::Entity> entity;
        std::optional<std::uint64_t> next;
        // The lookup also hands back a link to a next entity, which is not needed here.
        if (!builder.TryGetEntityLink(handle, entity, next)) {
            builder.Notify("Entity with handle " + std::to_string(handle) + " not found for group " +
                               std::to_string(group->Handle()),
                           NotificationType::Warning);
            continue;
        }
        // The entity is completed first, so that it joins the group with its references resolved
        // (a template that is no longer filed was built already).
        std::shared_ptr<CadEntityTemplate> entityTemplate;
        if (builder.TryGetObjectTemplate(handle, entityTemplate)) entityTemplate->Build(builder);
        // An entity that did not make it into the drawing (its owner's list was cut short) is as
        // good as absent.
        if (entity->Document() == nullptr) {
            builder.Notify("Entity with handle " + std::to_string(handle) + " not found for group " +
                               std::to_string(group->Handle()),
                           NotificationType::Warning);
            continue;
        }
        try {
            // A refusal by the group costs only this member: the exception goes along with the
            // notice and the loop continues. Exceptions of other types pass through.
            group->Add(entity);
        } catch (const Draftel::Exception&) {
            builder.Notify("Entity with handle " + std::to_string(handle) + " could not be added to group " +
                               std::to_string(group->Handle()),
                           NotificationType::Error, std::current_exception());
        }
    }
}

// The owner decides what happens: a block is set on the table, an owner of another type ends the
// build before any entry is added, and an owner that is not found leaves the block unset while the
// entries are still added.
void CadSortensTableTemplate::build(CadDocumentBuilder& builder) {
    CadTemplate::build(builder);
    const auto table = Object();
    std::shared_ptr<Draftel::CadObject> owner;
    if (builder.TryGetCadObject(BlockOwnerHandle, owner)) {
        auto block = std::dynamic_pointer_cast<Tables::BlockRecord>(owner);
        if (!block) {
            builder.Notify("Block owner for SortEntitiesTable " + std::to_string(table->Handle()) + " is not a block " +
                               owner->TypeInfo().ShortName() + " | " + std::to_string(owner->Handle()),
                           NotificationType::Warning);
            return;
        }
        table->SetBlockOwner(block);
    }
    for (const auto& [sortHandle, entityHandle] : Values) {
        std::shared_ptr<Entities::Entity> entity;
        if (builder.TryGetCadObject(entityHandle, entity)) {
            // An entry without a sort handle is added with 0.
            table->Add(entity, sortHandle.value_or(0));
        } else {
            builder.Notify("Entity in SortEntitiesTable " + std::to_string(table->Handle()) + " not found " +
                               std::to_string(entityHandle.value_or(0)),
                           NotificationType::Warning);
        }
    }
}

// A line type handle that resolves wins; only otherwise is the index tried. With neither a usable
// handle nor an index, or without a line type table, the element keeps its line type and no notice
// is sent.
void CadMLineStyleTemplate::ElementTemplate::Build(CadDocumentBuilder& builder) {
    std::shared_ptr<Tables::LineType> lineType;
    if (builder.TryGetCadObject(LineTypeHandle, lineType)) {
        Element->SetLineType(lineType);
        return;
    }
    if (!LinetypeIndex || !builder.LineTypesTable) return;
    // Two indexes stand for the by-layer and by-block entries; any other is a position in the table.
    const std::int32_t index = *LinetypeIndex;
    if (index == 32767 || index == 32766) {
        if (builder.LineTypesTable->TryGetValue(index == 32767 ? Tables::LineType::ByLayerName
                                                               : Tables::LineType::ByBlockName,
                                                lineType)) {
            Element->SetLineType(lineType);
        }
        // Ends here even if the named entry is missing, since these two values must not be used as
        // positions.
        return;
    }
    const auto entries = builder.LineTypesTable->Entries();
    // With 3 entries, 0 to 2 are valid; 3 or -1 is reported as an error and assigns nothing. The
    // position follows the order in which the table lists its entries.
    if (index < 0 || index >= static_cast<std::int32_t>(entries.size())) {
        builder.Notify("Linetype not assigned, index " + std::to_string(index), NotificationType::Error);
        return;
    }
    Element->SetLineType(entries[static_cast<std::size_t>(index)]);
}

void CadMLineStyleTemplate::build(CadDocumentBuilder& builder) {
    CadTemplate::build(builder);
    for (auto& element : ElementTemplates) element.Build(builder);
}

}  // namespace Draftel::IO::Templates

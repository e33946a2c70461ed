/*
 * Completes a block insert: the block it places, its end-of-sequence marker and its attributes.
 * The attributes come either from a chain given by its first and last handle or from a list of
 * owned handles, and both ways go through addAttribute, which keeps an attribute from changing
 * owner.
 */
#include "draftel/dwg/templates/CadInsertTemplate.h"

#include "draftel/Entities/AttributeBase.h"
#include "draftel/Entities/Insert.h"
#include "draftel/Entities/Seqend.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/dwg/builders/CadDocumentBuilder.h"

namespace Draftel::IO::Templates {

void CadInsertTemplate::build(CadDocumentBuilder& builder) {
    CadEntityTemplate::build(builder);
    const auto insert = std::dynamic_pointer_cast<Entities::Insert>(CadObject());
    // An object that is not an Insert gets only the common entity references.
    if (!insert) return;

    std::shared_ptr<Tables::BlockRecord> block;
    if (getTableReference(builder, BlockHeaderHandle, BlockName.value_or(""), block)) {
        insert->SetBlock(block);
    } else {
        // The insert is kept without a resolved block, and the warning gives both the handle and
        // the name that were tried.
        builder.Notify("Block " + (BlockHeaderHandle ? std::to_string(*BlockHeaderHandle) : std::string()) + " | " +
                           BlockName.value_or("") + " not found for Insert " + std::to_string(insert->Handle()),
                       NotificationType::Warning);
    }

    std::shared_ptr<Entities::Seqend> seqend;
    if (builder.TryGetCadObject(SeqendHandle, seqend)) {
        insert->Attributes().SetSeqend(seqend);
    }

    // A first handle selects the chain, and the owned handles are then not read at all. With no
    // end handle the first one also serves as the end, so the range covers a single attribute.
    if (FirstAttributeHandle) {
        for (const auto& attribute : getEntitiesCollection<Entities::AttributeEntity>(
                 builder, *FirstAttributeHandle, EndAttributeHandle.value_or(*FirstAttributeHandle))) {
            addAttribute(builder, *insert, attribute);
        }
        return;
    }
    for (const std::uint64_t handle : OwnedObjectsHandlers) {
        std::shared_ptr<Entities::AttributeEntity> attribute;
        // Owned handles that are not attributes, or are not found, are passed over without a
        // notice.
        if (builder.TryGetCadObject(handle, attribute)) addAttribute(builder, *insert, attribute);
    }
}

void CadInsertTemplate::addAttribute(CadDocumentBuilder& builder, Entities::Insert& insert,
                                     const std::shared_ptr<Entities::AttributeEntity>& attribute) {
    // An attribute that two inserts list stays with the first; the rest of the drawing still reads.
    if (attribute->Owner() != nullptr) {
        builder.Notify("Attribute " + std::to_string(attribute->Handle()) + " listed by insert " +
                           std::to_string(insert.Handle()) + " already belongs to another owner; it is left where it is",
                       NotificationType::Warning);
        return;
    }
    insert.Attributes().Add(attribute);
}

}  // namespace Draftel::IO::Templates

/*
 * Replaces the handles stored with dimensions and their associations by the objects they refer to.
 * Each build runs its base template first, then sets just the links that resolve, so a failed
 * lookup leaves the object's existing value alone. An association resolves its point references
 * one by one through their own templates.
 */
#include "draftel/dwg/templates/CadDimensionTemplates.h"

#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/DimensionStyle.h"
#include "draftel/dwg/builders/CadDocumentBuilder.h"

namespace Draftel::IO::Templates {

void CadDimensionTemplate::build(CadDocumentBuilder& builder) {
    CadEntityTemplate::build(builder);
    const auto dimension = Object();
    if (!dimension) return;
    std::shared_ptr<Tables::DimensionStyle> style;
    // The lookup receives both a handle and a name for the style, as it does for the block below.
    if (getTableReference(builder, StyleHandle, StyleName, style)) dimension->SetStyle(style);
    std::shared_ptr<Tables::BlockRecord> block;
    if (getTableReference(builder, BlockHandle, BlockName, block)) dimension->SetBlock(block);
}

void OsnapPointRefTemplate::Build(CadDocumentBuilder& builder) {
    std::shared_ptr<Draftel::CadObject> geometry;
    if (builder.TryGetCadObject(ObjectHandle, geometry)) OsnapPointRef.Geometry = geometry;
}

void CadDimensionAssociationTemplate::build(CadDocumentBuilder& builder) {
    CadTemplate::build(builder);
    const auto association = Object();
    if (!association) return;
    std::shared_ptr<Entities::Dimension> dimension;
    if (builder.TryGetCadObject(DimensionHandle, dimension)) association->SetDimension(dimension);

    const auto resolve = [&](std::optional<OsnapPointRefTemplate>& slot,
                             std::optional<Objects::DimensionAssociation::OsnapPointRef>& target) {
        // A point that was not read leaves the association's own slot untouched.
        if (!slot) return;
        // Build has to run before the assignment, since it fills in Geometry on the reference that
        // is then assigned to the association. If the handle does not resolve, the reference is
        // still assigned, with its Geometry unchanged.
        slot->Build(builder);
        target = slot->OsnapPointRef;
    };
    resolve(FirstPointRef, association->FirstPointRef);
    resolve(SecondPointRef, association->SecondPointRef);
    resolve(ThirdPointRef, association->ThirdPointRef);
    resolve(FourthPointRef, association->FourthPointRef);
}

}  // namespace Draftel::IO::Templates

/*
 * Completes an entity once its references can be looked up: layer and line type first, then book
 * color and material, then geometry decoded from proxy graphics. Layer and line type can be taken
 * ahead of the full build; the ReferencesTaken flag then tells the build to leave them alone. The
 * raw handles stay in the template and can be exported as plain data.
 */
#include "draftel/dwg/templates/CadEntityTemplate.h"

#include "draftel/Objects/BookColor.h"
#include "draftel/Objects/Material.h"
#include "draftel/Tables/Layer.h"
#include "draftel/Tables/LineType.h"
#include "draftel/dwg/builders/CadDocumentBuilder.h"

namespace Draftel::IO::Templates {

// Flag values 0, 1 and 2 pick the by-layer, by-block and continuous names and overwrite
// LineTypeName; a higher value, such as 3, keeps the name already there.
void CadEntityTemplate::takeLineTypeNameFromFlags() {
    if (LtypeFlags <= 2) {
        static const char* const names[] = {Tables::LineType::ByLayerName, Tables::LineType::ByBlockName,
                                            Tables::LineType::ContinuousName};
        LineTypeName = names[LtypeFlags];
    }
}

// Works all or nothing: both lookups must succeed before the entity is touched. On an early return
// ReferencesTaken stays false, so build resolves the pair itself. An entity that already has a
// document is left alone.
void CadEntityTemplate::TakeReferencesEarly(CadDocumentBuilder& builder) {
    if (ReferencesTaken || HasBeenBuilt) return;
    Entities::Entity& entity = static_cast<Entities::Entity&>(*CadObject());
    if (entity.Document()) return;
    std::shared_ptr<Tables::Layer> layer;
    if (!builder.TryGetCadObject(LayerHandle, layer)) return;
    takeLineTypeNameFromFlags();
    std::shared_ptr<Tables::LineType> lineType;
    if (!builder.TryGetCadObject(LineTypeHandle, lineType) && !builder.TryGetLineType(LineTypeName, lineType)) {
        return;
    }
    entity.SetLayer(std::move(layer));
    entity.SetLineType(std::move(lineType));
    ReferencesTaken = true;
}

void CadEntityTemplate::build(CadDocumentBuilder& builder) {
    CadTemplate::build(builder);
    const auto entity = Object();

    if (!ReferencesTaken) {
        std::shared_ptr<Tables::Layer> layer;
        if (getTableReference(builder, LayerHandle, "", layer)) entity->SetLayer(layer);

        takeLineTypeNameFromFlags();
        std::shared_ptr<Tables::LineType> lineType;
        if (getTableReference(builder, LineTypeHandle, std::string(LineTypeName), lineType)) entity->SetLineType(lineType);
    }

    std::shared_ptr<Objects::BookColor> bookColor;
    if (builder.TryGetCadObject(ColorHandle, bookColor)) entity->SetBookColor(bookColor);
    std::shared_ptr<Objects::Material> material;
    if (builder.TryGetCadObject(MaterialHandle, material)) entity->SetMaterial(material);

    // Decoding needs stored bytes, a builder that does not ignore them, and a decoder that is set.
    // The results are appended to the geometries the entity already holds.
    if (ProxyGraphics && !builder.IgnoreProxyGraphics() && builder.DecodeProxyGraphics) {
        auto decoded = builder.DecodeProxyGraphics(*ProxyGraphics, entity->ToString());
        auto& geometries = entity->ProxyGeometries();
        for (auto& geometry : decoded) geometries.push_back(std::move(geometry));
    }
}

// Layer, line type and book color are exported as the handles read, not as the resolved objects.
// An empty line type name is exported as no name.
CadObjectData CadEntityTemplate::GetObjectData() const {
    CadObjectData data = CadTemplate::GetObjectData();
    const auto entity = Object();
    EntityData entityData;
    entityData.Color = entity->Color;
    entityData.IsInvisible = entity->IsInvisible;
    entityData.LineTypeScale = entity->LineTypeScale;
    entityData.LineWeight = entity->LineWeight;
    entityData.Layer = {LayerHandle, std::nullopt};
    entityData.LineType = {LineTypeHandle, LineTypeName.empty() ? std::nullopt
                                                                : std::optional<std::string>(LineTypeName)};
    entityData.BookColor = {ColorHandle, std::nullopt};
    data.EntityData = entityData;
    return data;
}

}  // namespace Draftel::IO::Templates

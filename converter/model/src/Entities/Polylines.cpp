/*
 * Passes a polyline's layer and line type on to its vertices while MatchVerticesEntityProperties
 * is set, both when either changes and when an item is added.
 */
#include "draftel/Entities/Polyline.h"
#include "draftel/Entities/Vertex.h"

namespace Draftel::Entities {

std::string Vertex::ToString() const {
    const char* marker = TypeInfo().SubclassMarker;
    return std::string(marker ? marker : "") + "|" + Location.ToString();
}

void PolylineBase::SetLayer(std::shared_ptr<Tables::Layer> value) {
    Entity::SetLayer(std::move(value));
    if (!MatchVerticesEntityProperties) return;
    // Reads the layer back from the entity, because value was given away by the move above.
    for (const auto& vertex : VertexEntities()) vertex->SetLayer(Layer());
}

void PolylineBase::SetLineType(std::shared_ptr<Tables::LineType> value) {
    Entity::SetLineType(std::move(value));
    if (!MatchVerticesEntityProperties) return;
    for (const auto& vertex : VertexEntities()) vertex->SetLineType(LineType());
}

void PolylineBase::onAddVertex(const std::shared_ptr<CadObject>& item) {
    auto* entity = dynamic_cast<Entity*>(item.get());
    // Items that are not entities are left as they are.
    if (entity && MatchVerticesEntityProperties) entity->MatchProperties(this);
}

}  // namespace Draftel::Entities

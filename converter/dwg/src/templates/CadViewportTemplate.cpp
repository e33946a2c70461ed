/*
 * Links a viewport entity to its boundary and frozen layers after the base entity step. UCS
 * handles are merely reported, and no reference that fails to resolve stops the build.
 */
#include "draftel/dwg/templates/CadViewportTemplate.h"

#include "draftel/Tables/Layer.h"
#include "draftel/dwg/builders/CadDocumentBuilder.h"

namespace Draftel::IO::Templates {

void CadViewportTemplate::build(CadDocumentBuilder& builder) {
    CadEntityTemplate::build(builder);
    const auto viewport = Object();
    const std::string owner = std::to_string(viewport->Handle());

    std::shared_ptr<Entities::Entity> boundary;
    if (builder.TryGetCadObject(BoundaryHandle, boundary)) {
        // Assigned only when the lookup succeeds, so a failed one leaves the boundary as it was.
        // Handle 0 or no handle means there is nothing to report.
        viewport->Boundary = boundary;
    } else if (BoundaryHandle && *BoundaryHandle != 0) {
        builder.Notify("Boundary " + std::to_string(*BoundaryHandle) + " not found for viewport " + owner,
                       NotificationType::Warning);
    }
    // Neither this handle nor the base one below is looked up; a nonzero value just produces a
    // notification.
    if (NamedUcsHandle && *NamedUcsHandle != 0) {
        builder.Notify("Named ucs not implemented for Viewport, handle " + std::to_string(*NamedUcsHandle),
                       NotificationType::None);
    }
    if (BaseUcsHandle && *BaseUcsHandle != 0) {
        builder.Notify("Base ucs not implemented for Viewport, handle " + std::to_string(*BaseUcsHandle),
                       NotificationType::None);
    }
    for (const std::uint64_t handle : FrozenLayerHandles) {
        std::shared_ptr<Tables::Layer> layer;
        if (builder.TryGetCadObject(handle, layer)) {
            // Layers are appended in handle order without a check for duplicates, so a handle
            // listed twice gives two entries.
            viewport->FrozenLayers.push_back(layer);
        } else {
            builder.Notify("Frozen layer " + std::to_string(handle) + " not found for viewport " + owner,
                           NotificationType::Warning);
        }
    }
}

}  // namespace Draftel::IO::Templates

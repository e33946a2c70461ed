/*
 * Builds the hatch as an entity, then resolves the boundary entities of each path and adds the
 * paths to the hatch in order.
 */
#include "draftel/dwg/templates/CadHatchTemplate.h"

#include "draftel/dwg/builders/CadDocumentBuilder.h"

namespace Draftel::IO::Templates {

void CadHatchTemplate::CadBoundaryPathTemplate::Build(CadDocumentBuilder& builder) {
    for (const std::uint64_t handle : Handles) {
        std::shared_ptr<Entities::Entity> entity;
        // A handle that does not resolve is skipped without a notice.
        if (builder.TryGetCadObject(handle, entity)) Path.Entities.push_back(std::move(entity));
    }
}

void CadHatchTemplate::build(CadDocumentBuilder& builder) {
    CadEntityTemplate::build(builder);
    const auto hatch = Object();
    for (auto& pathTemplate : PathTemplates) {
        // The path gets its entities before it joins the hatch.
        pathTemplate.Build(builder);
        hatch->Paths.push_back(pathTemplate.Path);
    }
}

}  // namespace Draftel::IO::Templates

#pragma once

#include <cstdint>
#include <optional>

#include "draftel/Entities/Viewport.h"
#include "draftel/dwg/templates/CadEntityTemplate.h"
#include "draftel/dwg/templates/HandleSet.h"

namespace Draftel::IO::Templates {

// A paper-space viewport with its frozen layers and clip boundary, resolved when it is built; its
// coordinate systems are reported and left unresolved.
class CadViewportTemplate : public CadEntityTemplateT<Entities::Viewport> {
public:
    using CadEntityTemplateT::CadEntityTemplateT;

    HandleSet FrozenLayerHandles;
    std::optional<std::uint64_t> ViewportHeaderHandle;
    std::optional<std::uint64_t> BoundaryHandle;
    std::optional<std::uint64_t> NamedUcsHandle;
    std::optional<std::uint64_t> BaseUcsHandle;
    // Set by text formats only.
    std::optional<std::uint64_t> VisualStyleHandle;
    std::optional<std::int16_t> ViewportId;
    std::optional<std::uint64_t> BlockHandle;

protected:
    void build(CadDocumentBuilder& builder) override;
};

}  // namespace Draftel::IO::Templates

#pragma once

#include <cstdint>
#include <optional>

#include "draftel/Objects/Layout.h"
#include "draftel/Objects/PlotSettings.h"
#include "draftel/dwg/templates/CadTemplate.h"
#include "draftel/dwg/templates/HandleSet.h"

namespace Draftel::IO::Templates {

// A page setup of its own: nothing to link beyond the common object data.
class CadPlotSettingsTemplate : public CadTemplateT<Objects::PlotSettings> {
public:
    using CadTemplateT::CadTemplateT;
};

// A layout waiting for its block record, last active viewport and coordinate systems.
class CadLayoutTemplate : public CadTemplateT<Objects::Layout> {
public:
    using CadTemplateT::CadTemplateT;

    std::optional<std::uint64_t> PaperSpaceBlockHandle;
    std::optional<std::uint64_t> ActiveViewportHandle;
    std::optional<std::uint64_t> BaseUcsHandle;
    std::optional<std::uint64_t> NamesUcsHandle;
    // Read with the layout; the viewports reach the document through their block record.
    HandleSet ViewportHandles;

protected:
    void build(CadDocumentBuilder& builder) override;
};

}  // namespace Draftel::IO::Templates

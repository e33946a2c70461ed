#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "draftel/Tables/Layer.h"
#include "draftel/Tables/LineType.h"
#include "draftel/dwg/templates/CadTableTemplate.h"

namespace Draftel::IO::Templates {

// A layer with the handles of its line type and material.
class CadLayerTemplate : public CadTableEntryTemplate<Tables::Layer> {
public:
    using CadTableEntryTemplate::CadTableEntryTemplate;

    std::uint64_t LayerControlHandle = 0;
    std::uint64_t PlotStyleHandle = 0;
    std::uint64_t MaterialHandle = 0;
    std::optional<std::uint64_t> LineTypeHandle;

protected:
    void build(CadDocumentBuilder& builder) override;
};

// A line type with its segments, each waiting for its text style.
class CadLineTypeTemplate : public CadTableEntryTemplate<Tables::LineType> {
public:
    using CadTableEntryTemplate::CadTableEntryTemplate;

    struct SegmentTemplate {
        std::shared_ptr<Tables::LineType::Segment> Segment = std::make_shared<Tables::LineType::Segment>();
        std::optional<std::uint64_t> StyleHandle;
    };

    std::optional<std::uint64_t> LtypeControlHandle;
    std::optional<double> TotalLen;
    std::vector<SegmentTemplate> SegmentTemplates;

protected:
    void build(CadDocumentBuilder& builder) override;
};

}  // namespace Draftel::IO::Templates

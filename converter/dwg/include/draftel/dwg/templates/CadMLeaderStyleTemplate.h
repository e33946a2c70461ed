#pragma once

#include <cstdint>
#include <optional>

#include "draftel/Objects/MultiLeaderStyle.h"
#include "draftel/dwg/templates/CadTemplate.h"

namespace Draftel::IO::Templates {

// A multileader style with the handles of its line type, arrowhead, text style and block content,
// each set when it resolves and left at its default otherwise.
class CadMLeaderStyleTemplate : public CadTemplateT<Objects::MultiLeaderStyle> {
public:
    using CadTemplateT::CadTemplateT;

    std::optional<std::uint64_t> LeaderLineTypeHandle;
    std::optional<std::uint64_t> ArrowheadHandle;
    std::optional<std::uint64_t> MTextStyleHandle;
    std::optional<std::uint64_t> BlockContentHandle;

protected:
    void build(CadDocumentBuilder& builder) override;
};

}  // namespace Draftel::IO::Templates

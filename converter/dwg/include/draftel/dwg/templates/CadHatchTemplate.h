#pragma once

#include <optional>
#include <string>
#include <vector>

#include "draftel/Entities/Hatch.h"
#include "draftel/dwg/templates/CadEntityTemplate.h"
#include "draftel/dwg/templates/HandleSet.h"

namespace Draftel::IO::Templates {

// A hatch with, for each boundary path, the handles of the objects that path was built from.
class CadHatchTemplate : public CadEntityTemplateT<Entities::Hatch> {
public:
    // One boundary path as read, and the handles of its source objects (each kept once).
    class CadBoundaryPathTemplate {
    public:
        Entities::Hatch::BoundaryPath Path;
        HandleSet Handles;

        // Appends each source object that resolves to an entity to the path, in set order; handles
        // that resolve to nothing are skipped.
        void Build(CadDocumentBuilder& builder);
    };

    using CadEntityTemplateT::CadEntityTemplateT;

    std::vector<CadBoundaryPathTemplate> PathTemplates;
    // Text formats name the pattern here; the DWG reader leaves it empty.
    std::optional<std::string> HatchPatternName;

protected:
    void build(CadDocumentBuilder& builder) override;
};

}  // namespace Draftel::IO::Templates

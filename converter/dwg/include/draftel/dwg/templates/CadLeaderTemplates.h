#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "draftel/Entities/Leader.h"
#include "draftel/Entities/MultiLeader.h"
#include "draftel/Objects/MultiLeaderObjectContextData.h"
#include "draftel/Objects/ObjectContextData.h"
#include "draftel/dwg/templates/CadEntityTemplate.h"
#include "draftel/dwg/templates/CadTemplate.h"

namespace Draftel::IO::Templates {

// A classic leader with the handles of its annotation and dimension style.
class CadLeaderTemplate : public CadEntityTemplateT<Entities::Leader> {
public:
    using CadEntityTemplateT::CadEntityTemplateT;

    std::optional<std::uint64_t> AnnotationHandle;
    std::optional<std::uint64_t> DIMSTYLEHandle;
    // Not filled from DWG records.
    std::optional<std::string> DIMSTYLEName;
    // The arrow size of R13 and R14 records; kept, not used.
    double Dimasz = 0.0;

protected:
    void build(CadDocumentBuilder& builder) override;
};

// Context data that waits for its annotation scale.
class CadAnnotScaleObjectContextDataTemplate : public CadTemplateT<Objects::AnnotScaleObjectContextData> {
public:
    using CadTemplateT::CadTemplateT;

    std::optional<std::uint64_t> ScaleHandle;

protected:
    void build(CadDocumentBuilder& builder) override;
};

// A multileader's context data (embedded in the entity or standing alone per scale) with the
// handles of its text style, content block and the line types and arrows of its leader lines.
class CadMLeaderAnnotContextTemplate : public CadAnnotScaleObjectContextDataTemplate {
public:
    using CadAnnotScaleObjectContextDataTemplate::CadAnnotScaleObjectContextDataTemplate;

    struct LeaderLineTemplate {
        std::shared_ptr<Objects::MultiLeaderObjectContextData::LeaderLine> LeaderLine;
        std::optional<std::uint64_t> LineTypeHandle;
        std::optional<std::uint64_t> ArrowSymbolHandle;

        void Build(CadDocumentBuilder& builder);
    };

    std::uint64_t TextStyleHandle = 0;
    std::uint64_t BlockRecordHandle = 0;
    std::vector<LeaderLineTemplate> LeaderLineTemplates;

    std::shared_ptr<Objects::MultiLeaderObjectContextData> Context() const {
        return std::static_pointer_cast<Objects::MultiLeaderObjectContextData>(CadObject());
    }

    // The build of the context's own references; the entity's template calls it for the embedded one.
    void BuildContext(CadDocumentBuilder& builder) { build(builder); }

protected:
    void build(CadDocumentBuilder& builder) override;
};

// A multileader with the handles of its style, line type, text style, blocks and attribute definitions.
class CadMLeaderTemplate : public CadEntityTemplateT<Entities::MultiLeader> {
public:
    explicit CadMLeaderTemplate(std::shared_ptr<Entities::MultiLeader> leader)
        : CadEntityTemplateT(leader), ContextTemplate(std::make_shared<CadMLeaderAnnotContextTemplate>(leader->ContextData())) {}

    std::optional<std::uint64_t> LeaderStyleHandle;
    std::optional<std::uint64_t> LeaderLineTypeHandle;
    std::optional<std::uint64_t> MTextStyleHandle;
    std::optional<std::uint64_t> BlockContentHandle;
    std::optional<std::uint64_t> ArrowheadHandle;
    // Arrowheads per handle, as R2007 and earlier records list them; nothing is taken from them.
    std::map<std::uint64_t, bool> ArrowheadHandles;
    // The attribute definition handle of each block attribute, by the attribute's index in the list.
    std::vector<std::uint64_t> BlockAttributeHandles;
    std::shared_ptr<CadMLeaderAnnotContextTemplate> ContextTemplate;

protected:
    void build(CadDocumentBuilder& builder) override;
};

}  // namespace Draftel::IO::Templates

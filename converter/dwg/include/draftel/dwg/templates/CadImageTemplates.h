#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "draftel/Entities/CadWipeoutBase.h"
#include "draftel/Entities/PdfUnderlay.h"
#include "draftel/dwg/builders/CadDocumentBuilder.h"
#include "draftel/dwg/templates/CadEntityTemplate.h"

namespace Draftel::IO::Templates {

// A raster image or wipeout with the handles of its definition and definition reactor.
class CadWipeoutBaseTemplate : public CadEntityTemplateT<Entities::CadWipeoutBase> {
public:
    using CadEntityTemplateT::CadEntityTemplateT;

    std::optional<std::uint64_t> ImgDefHandle;
    std::optional<std::uint64_t> ImgReactorHandle;

protected:
    void build(CadDocumentBuilder& builder) override;
};

// An underlay over definitions of type T, with the handle of its definition.
template <typename T>
class CadUnderlayTemplate : public CadEntityTemplate {
public:
    using Underlay = Entities::UnderlayEntity<T>;
    explicit CadUnderlayTemplate(std::shared_ptr<Underlay> underlay) : CadEntityTemplate(std::move(underlay)) {}

    std::optional<std::uint64_t> DefinitionHandle;

protected:
    void build(CadDocumentBuilder& builder) override {
        CadEntityTemplate::build(builder);
        std::shared_ptr<T> definition;
        if (builder.TryGetCadObject(DefinitionHandle, definition)) {
            std::static_pointer_cast<Underlay>(CadObject())->SetDefinition(definition);
            return;
        }
        builder.Notify("UnderlayDefinition not found for " + std::to_string(CadObject()->Handle()),
                       NotificationType::Warning);
    }
};

}  // namespace Draftel::IO::Templates

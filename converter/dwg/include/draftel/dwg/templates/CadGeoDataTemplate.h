#pragma once

#include <cstdint>
#include <optional>

#include "draftel/Objects/GeoData.h"
#include "draftel/Objects/Material.h"
#include "draftel/dwg/templates/CadTemplate.h"

namespace Draftel::IO::Templates {

// Geographic data with the handle of the block record that hosts it.
class CadGeoDataTemplate : public CadTemplateT<Objects::GeoData> {
public:
    using CadTemplateT::CadTemplateT;

    std::optional<std::uint64_t> HostBlockHandle;

protected:
    void build(CadDocumentBuilder& builder) override;
};

class CadMaterialTemplate : public CadTemplateT<Objects::Material> {
public:
    using CadTemplateT::CadTemplateT;
};

}  // namespace Draftel::IO::Templates

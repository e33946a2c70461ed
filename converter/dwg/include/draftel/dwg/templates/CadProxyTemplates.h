#pragma once

#include <memory>

#include "draftel/Entities/ProxyEntity.h"
#include "draftel/Objects/ProxyObject.h"
#include "draftel/dwg/templates/CadEntityTemplate.h"

namespace Draftel::IO::Templates {

// A proxy entity: the entity template; its graphics are decoded when it is built.
class CadProxyEntityTemplate : public CadEntityTemplateT<Entities::ProxyEntity> {
public:
    using CadEntityTemplateT::CadEntityTemplateT;
};

// A non-graphical object with only the common references (proxy objects).
class CadNonGraphicalObjectTemplate : public CadTemplateT<Objects::NonGraphicalObject> {
public:
    using CadTemplateT::CadTemplateT;
};

}  // namespace Draftel::IO::Templates

#pragma once

#include <memory>

#include "draftel/Entities/UnknownEntity.h"
#include "draftel/Objects/UnknownNonGraphicalObject.h"
#include "draftel/dwg/templates/CadEntityTemplate.h"

namespace Draftel::IO::Templates {

// An entity of a class without a reader: its common data and proxy graphics.
class CadUnknownEntityTemplate : public CadEntityTemplateT<Entities::UnknownEntity> {
public:
    using CadEntityTemplateT::CadEntityTemplateT;
};

// A non-graphical object of a class without a reader: its common data.
class CadUnknownNonGraphicalObjectTemplate : public CadTemplateT<Objects::UnknownNonGraphicalObject> {
public:
    using CadTemplateT::CadTemplateT;
};

}  // namespace Draftel::IO::Templates

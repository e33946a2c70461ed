/*
 * Keeps entities and objects whose class has no reader of its own as placeholders: each is wrapped
 * in a template, given its class definition and filled with the common data alone.
 */
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/CadUnknownTemplates.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;

// Only the common data is read; the bits after it are not interpreted.
DwgObjectReader::TemplatePtr DwgObjectReader::readUnknownEntity(std::shared_ptr<Classes::DxfClass> dxfClass) {
    auto cadTemplate = NewTemplate<CadUnknownEntityTemplate>(std::make_shared<Entities::UnknownEntity>(dxfClass));
    // The placeholder has to be built before this move; the other way round it would be given a
    // null class.
    cadTemplate->DxfClass = std::move(dxfClass);
    readCommonEntityData(*cadTemplate);
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readUnknownNonGraphicalObject(std::shared_ptr<Classes::DxfClass> dxfClass) {
    auto cadTemplate = NewTemplate<CadUnknownNonGraphicalObjectTemplate>(
        std::make_shared<Objects::UnknownNonGraphicalObject>(dxfClass));
    cadTemplate->DxfClass = std::move(dxfClass);
    readCommonNonEntityData(*cadTemplate);
    return cadTemplate;
}

}  // namespace Draftel::IO::DWG

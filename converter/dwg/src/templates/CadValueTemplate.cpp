/*
 * Turns a stored handle into a link to its object, marking the value as a handle first; an
 * unresolved handle leaves the value unchanged.
 */
#include "draftel/dwg/templates/CadValueTemplate.h"

#include "draftel/CadObject.h"
#include "draftel/dwg/builders/CadDocumentBuilder.h"

namespace Draftel::IO::Templates {

void CadValueTemplate::Build(CadDocumentBuilder& builder) {
    std::shared_ptr<CadObject> object;
    if (!builder.TryGetCadObject(ValueHandle, object)) return;
    value_->ValueType = CadValueType::Handle;
    value_->SetValue(object);
}

}  // namespace Draftel::IO::Templates

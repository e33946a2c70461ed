#pragma once

#include <string>

#include "draftel/CadObject.h"
#include "draftel/Exceptions.h"
#include "draftel/dwg/builders/CadDocumentBuilder.h"

namespace Draftel::IO::DWG {

// Stores a value read from the file through a checking setter of the model. A value the setter
// refuses keeps the object's default with a Warning naming the object; the object itself is kept.
template <typename Set>
void setOrKeepDefault(CadDocumentBuilder& builder, const CadObject& object, const char* property, Set set) {
    try {
        set();
    } catch (const ArgumentException& error) {
        builder.Notify(error.Message() + " " + object.ObjectName() + " " + std::to_string(object.Handle()) +
                           " keeps its default " + property + ".",
                       NotificationType::Warning);
    }
}

}  // namespace Draftel::IO::DWG

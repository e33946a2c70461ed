#pragma once

#include "draftel/CadHeader.h"
#include "draftel/dwg/builders/CadDocumentBuilder.h"
#include "draftel/dwg/readers/DwgHeaderHandlesCollection.h"

namespace Draftel::IO::DWG {

// Sets the header's current style names and dimension block names from the objects the header's
// handles name. A handle that names nothing, or an object of another kind, leaves the value as it
// is; a name the header refuses (it names an entry of another table) is a Warning and the header
// keeps its value.
void UpdateHeader(const DwgHeaderHandlesCollection& handles, CadHeader& header, CadDocumentBuilder& builder);

}  // namespace Draftel::IO::DWG

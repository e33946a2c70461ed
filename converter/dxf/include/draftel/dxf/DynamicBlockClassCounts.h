#pragma once

#include "draftel/CadDocument.h"

namespace Draftel::IO::DXF {

// The class records of the dynamic-block family count no instances: without the option that writes
// dynamic-block data none of their objects reaches the output, so the counts that the class list
// was recounted with would name objects the file does not hold.
void UncountUnwrittenDynamicBlockData(CadDocument& document);

}  // namespace Draftel::IO::DXF

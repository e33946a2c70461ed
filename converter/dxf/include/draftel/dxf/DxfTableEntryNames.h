#pragma once

#include <string_view>

#include "draftel/ACadVersion.h"

namespace Draftel::IO::DXF {

// Whether a table entry of that name goes into TABLES. From AC1015 on a name is written as the drawing
// holds it, up to 255 UTF-16 units, so that TABLES keeps every name that blocks, entities and extended
// data go on naming (xref-dependent names hold "|"). Earlier versions keep the strict form: at most 31
// units, an asterisk only in front, none of \ / : ? " < > ; , = ` (a "|" is allowed there too).
bool IsWritableTableEntryName(std::string_view name, ACadVersion version);

}  // namespace Draftel::IO::DXF

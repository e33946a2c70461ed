#pragma once

#include <string>

namespace Draftel::IO::DWG {

// Whether the DXF class name (compared case-sensitively) is one that the object reader dispatches to a
// reader of its own rather than reading it as an unknown object.
bool isListedClassName(const std::string& dxfName);

}  // namespace Draftel::IO::DWG

/*
 * Tells DWG from DXF; a zero-initialised value means neither is known.
 */
#pragma once

namespace Draftel {

enum class CadFileFormat { Unknown = 0, DWG = 1, DXF = 2 };

}  // namespace Draftel

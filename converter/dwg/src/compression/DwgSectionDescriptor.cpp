/*
 * Guards the section's compression code: only 1 or 2 is stored, and a rejected value leaves the
 * old one in place.
 */
#include "draftel/dwg/compression/DwgSectionDescriptor.h"

#include "draftel/Exceptions/DwgException.h"

namespace Draftel::IO::DWG {

void DwgSectionDescriptor::SetCompressedCode(std::int32_t value) {
    if (value != 1 && value != 2) {
        throw Exceptions::DwgException("Invalid compression code " + std::to_string(value) + " of section " + Name);
    }
    compressedCode_ = value;
}

}  // namespace Draftel::IO::DWG

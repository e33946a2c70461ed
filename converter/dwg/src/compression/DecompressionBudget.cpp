/*
 * Charges decompressed sizes against one limit for the file; a request above what remains throws
 * and leaves the count unchanged, so callers charge before they allocate.
 */
#include "draftel/dwg/compression/DecompressionBudget.h"

#include <string>

#include "draftel/Exceptions/DwgException.h"

namespace Draftel::IO::DWG {

void DecompressionBudget::Take(std::uint64_t bytes, std::string_view what) {
    if (bytes > Remaining()) {
        throw Exceptions::DwgException(std::string(what) + " would decompress to " + std::to_string(bytes) +
                                       " bytes, more than the " + std::to_string(Remaining()) +
                                       " bytes left of the file's limit of " + std::to_string(limit_));
    }
    used_ += bytes;
}

}  // namespace Draftel::IO::DWG

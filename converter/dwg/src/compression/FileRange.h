#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "draftel/Exceptions/DwgException.h"

namespace Draftel::IO::DWG {

// The `count` bytes of the file at `offset`, or a DwgException naming `what` when they do not all lie
// inside the file.
inline std::span<const std::uint8_t> FileRange(std::span<const std::uint8_t> file, std::uint64_t offset,
                                               std::uint64_t count, const std::string& what) {
    if (offset > file.size() || count > file.size() - offset) {
        throw Exceptions::DwgException(what + " of " + std::to_string(count) + " bytes at offset " +
                                       std::to_string(offset) + " runs past the end of the file (" +
                                       std::to_string(file.size()) + " bytes)");
    }
    return file.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
}

}  // namespace Draftel::IO::DWG

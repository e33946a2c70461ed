#pragma once

#include <cstdint>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Bytes in memory as the seekable binary stream the DWG reader takes.
inline std::shared_ptr<std::iostream> streamOf(const std::vector<std::uint8_t>& bytes) {
    return std::make_shared<std::stringstream>(std::string(bytes.begin(), bytes.end()),
                                               std::ios::in | std::ios::out | std::ios::binary);
}

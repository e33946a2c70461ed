/*
 * Loads a whole drawing into memory, reads its file header and uses that header to fetch one
 * section, whose bytes are handed back as an independent copy. The same decompression budget is
 * passed to both steps.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "CorpusFiles.h"
#include "draftel/dwg/readers/DwgFileHeaderReader.h"
#include "draftel/dwg/readers/DwgSectionDefinition.h"

namespace datastorage {

// The decompressed data-storage section of a corpus drawing, or none when it has none.
inline std::optional<std::vector<std::uint8_t>> sectionOf(const std::filesystem::path& drawing) {
    using namespace Draftel::IO;
    const HugeMemoryStream file(corpus::readFile(drawing));
    DWG::DecompressionBudget budget;
    const auto header = DWG::ReadDwgFileHeader(file, budget);
    auto section = DWG::GetSectionBuffer(*header, file, DWG::DwgSectionDefinition::AcDsPrototype_1b, budget);
    if (!section) return std::nullopt;
    const auto bytes = section->Buffer();
    // Copied into a vector of its own because `section` is destroyed on return.
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace datastorage

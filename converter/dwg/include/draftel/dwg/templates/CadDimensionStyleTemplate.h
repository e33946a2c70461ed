#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "draftel/Tables/DimensionStyle.h"
#include "draftel/dwg/templates/CadTableTemplate.h"

namespace Draftel::IO::Templates {

// A dimension style with the references of its record: arrow blocks by name (R13-R14) or handle
// (R2000+), the text style, line types (R2007+) and the external reference block.
class CadDimensionStyleTemplate : public CadTableEntryTemplate<Tables::DimensionStyle> {
public:
    using CadTableEntryTemplate::CadTableEntryTemplate;

    std::string DIMBL_Name;
    std::string DIMBLK1_Name;
    std::string DIMBLK2_Name;
    std::optional<std::uint64_t> DIMBLK;
    std::optional<std::uint64_t> DIMBLK1;
    std::optional<std::uint64_t> DIMBLK2;
    std::optional<std::uint64_t> DIMLDRBLK;
    std::optional<std::uint64_t> Dimltype;
    std::uint64_t Dimltex1 = 0;
    std::uint64_t Dimltex2 = 0;
    std::optional<std::uint64_t> TextStyleHandle;
    std::optional<std::uint64_t> BlockHandle;
};

}  // namespace Draftel::IO::Templates

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Draftel::IO::DWG {

using Sentinel = std::array<std::uint8_t, 16>;

// Names of the sections of a drawing as they stand in the file's section directories, the locator
// numbers of the R13 to R2000 container and the 16-byte sentinels around the sections that have them.
struct DwgSectionDefinition {
    static constexpr std::string_view Header = "AcDb:Header";
    static constexpr std::string_view Classes = "AcDb:Classes";
    static constexpr std::string_view Handles = "AcDb:Handles";
    static constexpr std::string_view ObjFreeSpace = "AcDb:ObjFreeSpace";
    static constexpr std::string_view Template = "AcDb:Template";
    static constexpr std::string_view AuxHeader = "AcDb:AuxHeader";
    static constexpr std::string_view SummaryInfo = "AcDb:SummaryInfo";
    static constexpr std::string_view AcDbObjects = "AcDb:AcDbObjects";
    static constexpr std::string_view Preview = "AcDb:Preview";
    static constexpr std::string_view AcDsPrototype_1b = "AcDb:AcDsPrototype_1b";

    // The locator number of a section of an R13 to R2000 file; names are compared exactly.
    static std::optional<int> GetSectionLocatorByName(std::string_view name);

    // The sentinel just before / just after a section's data; only "AcDb:Header", "AcDb:Classes"
    // and "AcDb:Preview" have them.
    static std::optional<Sentinel> StartSentinel(std::string_view name);
    static std::optional<Sentinel> EndSentinel(std::string_view name);
};

}  // namespace Draftel::IO::DWG

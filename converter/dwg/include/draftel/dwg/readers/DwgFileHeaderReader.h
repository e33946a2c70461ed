#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "draftel/dwg/compression/DecompressionBudget.h"
#include "draftel/io/HugeMemoryStream.h"
#include "draftel/dwg/readers/DwgFileHeader.h"

namespace Draftel::IO::DWG {

// Reads the file header at the start of a whole DWG file: the version in the first six bytes, then
// the container directory of that version. Counts are checked against the file before anything is
// read or allocated; a repeated section number, a count the file cannot hold, or a header that runs
// past the end of the file is refused with DwgException (or EndOfStreamException).
// The containers of AC1018 and later decompress their maps; what they decompress is taken from
// `budget` (the overload without one takes a budget of its own).
std::unique_ptr<DwgFileHeader> ReadDwgFileHeader(const HugeMemoryStream& file, DecompressionBudget& budget);
std::unique_ptr<DwgFileHeader> ReadDwgFileHeader(const HugeMemoryStream& file);

// The stream of a named section of an R13 to R2000 file: a view of the file from the section's first
// byte to the end of the file, at position 0. Nothing when the name has no locator number in these
// versions or the file has no locator of that number; DwgException when the locator points outside
// the file.
std::optional<HugeMemoryStream> GetSectionBuffer15(const DwgFileHeaderAC15& fileHeader, const HugeMemoryStream& file,
                                                   std::string_view sectionName);

}  // namespace Draftel::IO::DWG

namespace Draftel::IO::DWG {

// The stream of a named section for any container, at position 0: a view of the file for R13 to
// R2000, the assembled and decompressed section for the paged versions (its size taken from
// `budget`). Nothing when the file has no such section.
std::optional<HugeMemoryStream> GetSectionBuffer(const DwgFileHeader& fileHeader, const HugeMemoryStream& file,
                                                 std::string_view sectionName, DecompressionBudget& budget);

}  // namespace Draftel::IO::DWG

#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "draftel/dwg/sections/DwgSectionIO.h"

namespace Draftel::IO::DWG {

// Reads the section "AcDb:Handles", the object map: for every handle the offset of its record (a
// file offset before AC1018, an offset in the objects section from AC1018 on).
class DwgHandleReader : public DwgSectionIO {
public:
    DwgHandleReader(ACadVersion version, std::unique_ptr<IDwgStreamReader> reader);

    std::string SectionName() const override { return "AcDb:Handles"; }

    // Pages run until one of size 2; running out of bytes before it fails.
    std::map<std::uint64_t, std::int64_t> Read();

private:
    std::unique_ptr<IDwgStreamReader> _sreader;
};

}  // namespace Draftel::IO::DWG

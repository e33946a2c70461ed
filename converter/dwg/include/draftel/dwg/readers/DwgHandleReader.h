#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "draftel/dwg/sections/DwgSectionIO.h"

namespace Draftel::IO::DWG {

// The object map as read: (handle, record offset) by ascending handle, each handle once.
using ObjectMap = std::vector<std::pair<std::uint64_t, std::int64_t>>;

// Reads the section "AcDb:Handles", the object map: for every handle the offset of its record (a
// file offset before AC1018, an offset in the objects section from AC1018 on).
class DwgHandleReader : public DwgSectionIO {
public:
    DwgHandleReader(ACadVersion version, std::unique_ptr<IDwgStreamReader> reader);

    std::string SectionName() const override { return "AcDb:Handles"; }

    // Pages run until one of size 2; running out of bytes before it fails. A handle that a later
    // page lists again takes that page's offset.
    ObjectMap Read();

private:
    std::unique_ptr<IDwgStreamReader> _sreader;
};

}  // namespace Draftel::IO::DWG

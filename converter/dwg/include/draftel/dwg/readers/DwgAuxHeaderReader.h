#pragma once

#include <memory>

#include "draftel/dwg/sections/DwgSectionIO.h"

namespace Draftel::IO::DWG {

// Walks the section "AcDb:AuxHeader". None of its fields reaches the document; the walk only shows
// that the section is whole (a section shorter than its fields fails).
class DwgAuxHeaderReader : public DwgSectionIO {
public:
    DwgAuxHeaderReader(ACadVersion version, std::unique_ptr<IDwgStreamReader> reader);

    std::string SectionName() const override { return "AcDb:AuxHeader"; }

    void Read();

private:
    void readMaintenanceVersion();

    std::unique_ptr<IDwgStreamReader> _sreader;
};

}  // namespace Draftel::IO::DWG

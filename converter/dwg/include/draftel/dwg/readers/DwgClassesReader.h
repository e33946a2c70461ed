#pragma once

#include <memory>

#include "draftel/Classes/DxfClass.h"
#include "draftel/dwg/readers/DwgFileHeader.h"
#include "draftel/dwg/sections/DwgSectionIO.h"

namespace Draftel::IO::DWG {

// Reads the section "AcDb:Classes": one DxfClass per record into the document's class collection.
// The first record of a DXF name wins (names compared without regard to letter case).
class DwgClassesReader : public DwgSectionIO {
public:
    DwgClassesReader(ACadVersion version, Classes::DxfClassCollection& classes, const DwgFileHeader& fileHeader,
                     std::unique_ptr<IDwgStreamReader> reader);

    std::string SectionName() const override { return "AcDb:Classes"; }

    // A class data size that runs past the section's bytes is refused with DwgException before any
    // record is read.
    void Read();

private:
    std::shared_ptr<Classes::DxfClass> readClass(IDwgStreamReader& reader);

    Classes::DxfClassCollection& _classes;
    const DwgFileHeader& _fileHeader;
    std::unique_ptr<IDwgStreamReader> _sreader;
};

}  // namespace Draftel::IO::DWG

#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "draftel/CadHeader.h"
#include "draftel/dwg/readers/DwgHeaderHandlesCollection.h"
#include "draftel/dwg/sections/DwgSectionIO.h"

namespace Draftel::IO::DWG {

// Reads the section "AcDb:Header": the drawing's header variables, every one in the order and under
// the version condition the format stores it, and the header variables that are handles.
class DwgHeaderReader : public DwgSectionIO {
public:
    // `reader` stands at the first byte of the section; sets the header's Version.
    DwgHeaderReader(ACadVersion version, std::unique_ptr<IDwgStreamReader> reader, CadHeader& header);

    std::string SectionName() const override { return "AcDb:Header"; }

    // Reads the section; `maintenanceVersion` is the file header's (0 before AC1018). A read past the
    // section's bytes while the variables are read fails; a failure while the CRC and end sentinel are
    // read becomes the Error "An error ocurred at the end of the Header reading".
    void Read(std::int32_t maintenanceVersion, DwgHeaderHandlesCollection& handles);

private:
    void readVariables(IDwgStreamReader& reader, IDwgStreamReader& mainReader, DwgHeaderHandlesCollection& handles);
    // Rows stored through a checked setter of the dimension style: a value it refuses keeps the
    // header's default with a Warning instead of failing the drawing.
    template <typename Setter>
    void storeChecked(double value, Setter set);
    // A colour the colour type refuses keeps the header's default with a Warning.
    std::optional<Color> readColor(IDwgStreamReader& reader);
    // A BS colour index; one outside 0 to 257 keeps the default colour with a Warning.
    std::optional<Color> readColorIndex(IDwgStreamReader& reader);
    // The R2000+ flags word: line weight, end caps, joins, display and naming switches.
    void storeFlags(std::int32_t flags);

    std::unique_ptr<IDwgStreamReader> _reader;
    CadHeader& _header;
};

}  // namespace Draftel::IO::DWG

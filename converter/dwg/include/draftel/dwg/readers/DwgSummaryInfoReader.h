#pragma once

#include <functional>
#include <memory>
#include <string>

#include "draftel/CadSummaryInfo.h"
#include "draftel/dwg/sections/DwgSectionIO.h"

namespace Draftel::IO::DWG {

// Reads the section "AcDb:SummaryInfo": the drawing's descriptive texts, its two dates and its
// custom properties. The texts are stored as byte-counted Windows-1252 before AC1021 and as the
// version's wide texts from then on.
class DwgSummaryInfoReader : public DwgSectionIO {
public:
    DwgSummaryInfoReader(ACadVersion version, std::unique_ptr<IDwgStreamReader> reader);

    std::string SectionName() const override { return "AcDb:SummaryInfo"; }

    // Never fails: a section that ends early gives the fields read so far (silently when it ends
    // exactly at the end of the data, with an Error otherwise); a repeated property name is an
    // Error and the properties after it are still read.
    CadSummaryInfo Read();

private:
    std::string readUnicodeString();

    std::unique_ptr<IDwgStreamReader> _reader;
    std::function<std::string()> _readStringMethod;
};

}  // namespace Draftel::IO::DWG

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "draftel/ACadVersion.h"
#include "draftel/dwg/compression/DwgContainerAC21.h"
#include "draftel/dwg/compression/DwgPagedContainerAC18.h"
#include "draftel/dwg/readers/DwgSectionDefinition.h"
#include "draftel/io/CodePage.h"

namespace Draftel::IO::DWG {

namespace FileHeaders {

// Where one section (or page) lies in the file.
struct DwgSectionLocatorRecord {
    std::optional<std::int32_t> Number;
    std::int64_t Seeker = 0;
    std::int64_t Size = 0;

    // "Number : 2 | Seeker : 1234 | Size : 56"
    std::string ToString() const;
};

}  // namespace FileHeaders

// The parsed file header of one container generation.
class DwgFileHeader {
public:
    virtual ~DwgFileHeader() = default;

    const ACadVersion AcadVersion;
    std::int64_t PreviewAddress = -1;
    std::int32_t AcadMaintenanceVersion = 0;
    Vexutil::Text::CodePage DrawingCodePage = Vexutil::Text::CodePage::Unknown;

    // The file header of a version: refuses Unknown with CadNotSupportedException "File version not
    // recognized" and versions before AC1012 with "File version not supported: " + name.
    static std::unique_ptr<DwgFileHeader> CreateFileHeader(ACadVersion version);

protected:
    explicit DwgFileHeader(ACadVersion version) : AcadVersion(version) {}
};

// The short file header of AC1012 to AC1015: a code page and a list of section locators.
class DwgFileHeaderAC15 : public DwgFileHeader {
public:
    explicit DwgFileHeaderAC15(ACadVersion version) : DwgFileHeader(version) {}

    static constexpr Sentinel EndSentinel{0x95, 0xA0, 0x4E, 0x28, 0x99, 0x82, 0x1A, 0xE5,
                                          0x5E, 0x41, 0xE0, 0x5F, 0x9D, 0x3A, 0x4D, 0x00};

    std::map<std::int32_t, FileHeaders::DwgSectionLocatorRecord> Records;
};

// The file header of the paged R2004-type files (AC1018, AC1024, AC1027, AC1032): head, file header
// block, page map and section map.
class DwgFileHeaderAC18 : public DwgFileHeader {
public:
    explicit DwgFileHeaderAC18(ACadVersion version) : DwgFileHeader(version) {}

    DwgPagedContainerAC18 Container;
};

// The file header of R2007 (AC1021) files: head, compressed metadata, page map and section map.
class DwgFileHeaderAC21 : public DwgFileHeader {
public:
    explicit DwgFileHeaderAC21(ACadVersion version) : DwgFileHeader(version) {}

    DwgContainerAC21 Container;
};

}  // namespace Draftel::IO::DWG

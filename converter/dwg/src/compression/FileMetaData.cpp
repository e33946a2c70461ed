/*
 * Decodes the plain fields at the start of a drawing file by walking a cursor over them in file
 * order, so each skip keeps the later fields at their offsets.
 */
#include "draftel/dwg/compression/FileMetaData.h"

#include "LittleEndian.h"

namespace Draftel::IO::DWG {

FileMetaData FileMetaData::Read(std::span<const std::uint8_t> file) {
    ByteCursor head(file.first(std::min(file.size(), Size)), "File head");
    FileMetaData data;
    head.Skip(6 + 5);
    data.AcadMaintenanceVersion = head.Take(1)[0];
    head.Skip(1);
    data.PreviewAddress = head.I32();
    data.DwgVersion = head.Take(1)[0];
    data.AppReleaseVersion = head.Take(1)[0];
    const auto codePage = head.Take(2);
    data.CodePageIndex = static_cast<std::int16_t>(codePage[0] | codePage[1] << 8);
    head.Skip(3);
    data.SecurityType = head.I32();
    head.Skip(4);
    data.SummaryInfoAddr = head.I32();
    data.VbaProjectAddr = head.I32();
    // Nothing is read here, but the skip makes a head shorter than 128 bytes fail.
    head.Skip(8 + 80);
    return data;
}

}  // namespace Draftel::IO::DWG

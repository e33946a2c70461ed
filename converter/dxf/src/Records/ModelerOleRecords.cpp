// REGION, BODY, 3DSOLID and OLE2FRAME: records that carry modeler data or another program's object.
#include <algorithm>
#include <string>

#include "draftel/Entities/ModelerGeometry.h"
#include "draftel/Entities/Ole2Frame.h"
#include "draftel/dxf/DxfEntityRecords.h"
#include "draftel/dxf/DxfSectionWriterBase.h"

namespace Draftel::IO::DXF::Records {

// Shared by regions, bodies and 3D solids. The version selects one of two forms: from AC1027 on a
// flag and an identifier, before that the format version and the encrypted SAT text inside the
// record.
void WriteModelerGeometry(DxfSectionWriterBase& section, Entities::ModelerGeometry& geometry) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Entities::ModelerGeometry>();
    writer.Write(100, "AcDbModelerGeometry");
    if (section.Version() >= ACadVersion::AC1027) {
        // From R2013 on the data lives in the data-storage section under this identifier.
        const auto& bytes = geometry.Guid.Bytes;
        // One nonzero byte is enough to count as an identifier. With none the flag is false, but
        // group 2 is still written.
        const bool hasGuid = std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != 0; });
        writer.Write(290, hasGuid, &map);
        // The parentheses matter: they ask for one copy of the brace, where an initializer list
        // would make a string of two characters.
        std::string braced(1, '{');
        braced.append(geometry.Guid.ToString()).push_back('}');
        writer.Write(2, braced, &map);
        // The body itself goes into the ACDSDATA section; without one the record stands alone.
        if (!geometry.AcisData || geometry.AcisData->empty()) {
            section.notify(geometry.ObjectName() + " " + std::to_string(geometry.Handle()) +
                               " has no modeler data; it is written without its body",
                           NotificationType::Warning);
        }
        // Leaving here keeps group 70 and the inline SAT text of the older form out of a newer
        // record.
        return;
    }
    writer.Write(70, geometry.ModelerFormatVersion, &map);
    // The inline form holds text, so binary data never reaches writeEncryptedSAT. Group 70 has
    // already been written, and the record ends after it with a warning.
    if (geometry.IsBinaryAcisData()) {
        section.notify("Encrypted SAB data is not supported in DXF version " + ToString(section.Version()) + ".",
                       NotificationType::Warning);
        return;
    }
    section.writeEncryptedSAT(geometry);
}

void WriteRegion(DxfSectionWriterBase& section, Entities::Region& region) { WriteModelerGeometry(section, region); }

void WriteBody(DxfSectionWriterBase& section, Entities::CadBody& body) { WriteModelerGeometry(section, body); }

void WriteSolid3D(DxfSectionWriterBase& section, Entities::Solid3D& solid) {
    WriteModelerGeometry(section, solid);
    // The early returns in WriteModelerGeometry end just the shared part, so from AC1021 on this
    // subclass follows even when no body was written.
    if (section.Version() < ACadVersion::AC1021) return;
    IDxfStreamWriter& writer = section.Stream();
    writer.Write(100, "AcDb3dSolid");
    // The history object is not kept.
    writer.Write(350, std::uint64_t{0});
}

void WriteOle2Frame(DxfSectionWriterBase& section, Entities::Ole2Frame& frame) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Entities::Ole2Frame>();
    // A frame without data is treated like one with an empty buffer: length 0 and no 310 group.
    static const std::vector<std::uint8_t> noData;
    const std::vector<std::uint8_t>& data = frame.BinaryData ? *frame.BinaryData : noData;
    writer.Write(100, "AcDbOle2Frame");
    writer.Write(70, frame.Version, &map);
    if (frame.SourceApplication) writer.Write(3, *frame.SourceApplication, &map);
    writer.Write(10, frame.UpperLeftCorner, &map);
    writer.Write(11, frame.LowerRightCorner, &map);
    writer.Write(71, static_cast<std::int16_t>(frame.OleObjectType), &map);
    writer.Write(72, static_cast<std::int16_t>(frame.IsPaperSpace ? 1 : 0), &map);
    writer.Write(73, std::int16_t{3}, &map);
    // The length counts raw bytes, not the hexadecimal digits that DXF stores them as: 200 bytes
    // give 90 = 200, though they take 400 digits.
    writer.Write(90, static_cast<std::int32_t>(data.size()), &map);
    if (!data.empty()) writer.Write(310, data, &map);
    // In DXF this string marks the end of the OLE data, so it comes last and is written even when
    // the length is 0.
    writer.Write(1, "OLE");
}

}  // namespace Draftel::IO::DXF::Records

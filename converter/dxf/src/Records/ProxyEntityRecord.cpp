// ACAD_PROXY_ENTITY: the class it stands for, its graphics re-encoded from its primitives, its data.
#include "draftel/Entities/ProxyEntity.h"
#include "draftel/dxf/DxfEntityRecords.h"
#include "draftel/dxf/DxfSectionWriterBase.h"
#include "draftel/dxf/ProxyGraphics/ProxyGeometryWriter.h"

namespace Draftel::IO::DXF::Records {

namespace {

// A present stream writes its length and its bytes; an absent one writes a length of 0.
void writeProxyStream(IDxfStreamWriter& writer, int countCode, int chunkCode,
                      const std::optional<std::vector<std::uint8_t>>& data, const DxfClassMap& map) {
    // Only a missing stream takes this path. One that is present but empty goes on below, where
    // its length of 0 is followed by a write of its empty data.
    if (!data) {
        writer.Write(countCode, std::int32_t{0}, &map);
        return;
    }
    writer.Write(countCode, static_cast<std::int64_t>(data->size()), &map);
    writer.Write(chunkCode, *data, &map);
}

}  // namespace

void WriteProxyEntity(DxfSectionWriterBase& section, Entities::ProxyEntity& proxy) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Entities::ProxyEntity>();
    writer.Write(100, "AcDbProxyEntity");
    writer.Write(90, proxy.ProxyClassId(), &map);
    writer.Write(91, proxy.ClassNumber(), &map);
    writer.Write(71, static_cast<std::int16_t>(proxy.Version), &map);
    writer.Write(97, proxy.MaintenanceVersion, &map);
    writer.Write(70, static_cast<std::int16_t>(proxy.OriginalDataFormatDxf ? 1 : 0), &map);
    // Unlike the two streams below, missing graphics leave out the length as well as the bytes.
    if (proxy.HasProxyGeometries()) {
        // The primitives are encoded into a buffer first because the length has to precede the
        // bytes; the encoding also depends on the version being written.
        const std::vector<std::uint8_t> graphics =
            ProxyGraphics::ProxyGeometryWriter::WriteGeometries(section.Version(), nullptr, proxy.ProxyGeometries());
        writer.Write(160, static_cast<std::int64_t>(graphics.size()), &map);
        writer.Write(310, graphics, &map);
    }
    // Graphics and binary data share code 310, so the length before each, 160 or 161, tells a
    // reader which one follows. The string data has 311 to itself.
    writeProxyStream(writer, 162, 311, proxy.StringData, map);
    writeProxyStream(writer, 161, 310, proxy.BinaryData, map);
}

}  // namespace Draftel::IO::DXF::Records

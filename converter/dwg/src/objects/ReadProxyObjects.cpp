/*
 * Reads proxy entities and proxy objects, which stand for instances of custom classes. The two
 * readers differ in their template and common data, then share readCommonProxyData, which links
 * the class, reads the version fields and takes the remaining object data as raw bytes.
 */
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/CadProxyTemplates.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;

DwgObjectReader::TemplatePtr DwgObjectReader::readProxyEntity() {
    auto proxy = std::make_shared<Entities::ProxyEntity>();
    auto cadTemplate = NewTemplate<CadProxyEntityTemplate>(proxy);
    readCommonEntityData(*cadTemplate);
    readCommonProxyData(*proxy);
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readProxyObject() {
    auto proxy = std::make_shared<Objects::ProxyObject>();
    auto cadTemplate = NewTemplate<CadNonGraphicalObjectTemplate>(proxy);
    readCommonNonEntityData(*cadTemplate);
    readCommonProxyData(*proxy);
    return cadTemplate;
}

void DwgObjectReader::readCommonProxyData(IProxy& proxy) {
    const std::int32_t classId = _mergedReaders->ReadBitLong();
    // The low 16 bits are the key: 0x000101F4 looks up 500. An unlisted class leaves DxfClass as
    // it was.
    const auto found = _classes.find(static_cast<std::int16_t>(classId & 0xFFFF));
    if (found != _classes.end()) proxy.DxfClass = found->second;

    // In R13 and R14 one more value is consumed, and no version or data is set.
    if (R13_14Only) {
        _mergedReaders->ReadBitLong();
        return;
    }
    if (R2004Plus) _mergedReaders->ReadVariableText();
    if (R2018Plus) {
        proxy.Version = static_cast<ACadVersion>(_mergedReaders->ReadBitLong() & 0xFFFF);
        proxy.MaintenanceVersion = _mergedReaders->ReadBitLong();
    } else {
        // Before R2018 one value packs both numbers: 0x00080019 gives version 25 and maintenance
        // version 8.
        const auto format = static_cast<std::uint32_t>(_mergedReaders->ReadBitLong());
        proxy.Version = static_cast<ACadVersion>(format & 0xFFFF);
        proxy.MaintenanceVersion = static_cast<std::int16_t>(format >> 16);
    }
    proxy.OriginalDataFormatDxf = _mergedReaders->ReadBit();

    // The object data runs to the handle stream, whose start is known from AC1024 on.
    if (R2010Plus && _handleSectionOffset > 0) {
        const std::int64_t bits = _handleSectionOffset - _objectReader->PositionInBits();
        // The size is rounded up so that a partial last byte is kept: 17 bits give 3 bytes.
        if (bits >= 1) proxy.Data = _objectReader->ReadBytes((bits + 7) / 8);
    }
}

}  // namespace Draftel::IO::DWG

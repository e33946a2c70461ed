/*
 * Steps through the auxiliary header and keeps nothing of it: each value is read and dropped, so
 * the only effect is the reader's progress. Read walks a fixed field order and leaves the fields
 * whose width depends on the version to readMaintenanceVersion.
 */
#include "draftel/dwg/readers/DwgAuxHeaderReader.h"

namespace Draftel::IO::DWG {

DwgAuxHeaderReader::DwgAuxHeaderReader(ACadVersion version, std::unique_ptr<IDwgStreamReader> reader)
    : DwgSectionIO(version), _sreader(std::move(reader)) {}

void DwgAuxHeaderReader::readMaintenanceVersion() {
    // After AC1027 this field is a raw long instead of a short; the wrong width would shift all
    // later fields.
    if (static_cast<std::int16_t>(_version) > static_cast<std::int16_t>(ACadVersion::AC1027)) {
        _sreader->ReadRawLong();
    } else {
        _sreader->ReadShort();
    }
}

void DwgAuxHeaderReader::Read() {
    IDwgStreamReader& r = *_sreader;
    const auto shorts = [&](int count) {
        for (int i = 0; i < count; ++i) r.ReadShort();
    };
    const auto longs = [&](int count) {
        for (int i = 0; i < count; ++i) r.ReadRawLong();
    };
    for (int i = 0; i < 3; ++i) r.ReadByte();
    shorts(1);
    readMaintenanceVersion();
    longs(2);
    shorts(2);
    longs(1);
    shorts(1);
    readMaintenanceVersion();
    shorts(1);
    readMaintenanceVersion();
    shorts(6);
    longs(5);
    r.Read8BitJulianDate();
    r.Read8BitJulianDate();
    longs(2);
    shorts(2);
    longs(8);
    if (R2018Plus) shorts(3);
}

}  // namespace Draftel::IO::DWG

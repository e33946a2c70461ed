/*
 * Chooses the header type that matches a drawing version and formats section locators for
 * messages. CreateFileHeader either returns a header or throws, so its callers need no null check.
 */
#include "draftel/dwg/readers/DwgFileHeader.h"

#include "draftel/Exceptions.h"
#include "draftel/Exceptions/CadNotSupportedException.h"

namespace Draftel::IO::DWG {

std::string FileHeaders::DwgSectionLocatorRecord::ToString() const {
    // The number is optional; without one its place in the text stays empty.
    return "Number : " + (Number ? std::to_string(*Number) : std::string()) + " | Seeker : " + std::to_string(Seeker) +
           " | Size : " + std::to_string(Size);
}

std::unique_ptr<DwgFileHeader> DwgFileHeader::CreateFileHeader(ACadVersion version) {
    using Draftel::Exceptions::CadNotSupportedException;
    switch (version) {
        case ACadVersion::AC1012:
        case ACadVersion::AC1014:
        case ACadVersion::AC1015:
            return std::make_unique<DwgFileHeaderAC15>(version);
        // These four versions share one header type, while AC1021, though it lies between them,
        // has its own.
        case ACadVersion::AC1018:
        case ACadVersion::AC1024:
        case ACadVersion::AC1027:
        case ACadVersion::AC1032:
            return std::make_unique<DwgFileHeaderAC18>(version);
        case ACadVersion::AC1021:
            return std::make_unique<DwgFileHeaderAC21>(version);
        case ACadVersion::Unknown:
            throw CadNotSupportedException();
        default:
            // Versions from MC0_0 to AC1009 are known but not supported, so the exception carries
            // the version. The test relies on the enum's numeric order.
            if (static_cast<std::int16_t>(version) >= static_cast<std::int16_t>(ACadVersion::MC0_0) &&
                static_cast<std::int16_t>(version) <= static_cast<std::int16_t>(ACadVersion::AC1009)) {
                throw CadNotSupportedException(version);
            }
            throw CadNotSupportedException();
    }
}

}  // namespace Draftel::IO::DWG

#include "draftel/dwg/readers/DwgHandleReader.h"

#include <algorithm>

#include "draftel/io/EndianConverters.h"

namespace Draftel::IO::DWG {

namespace {
constexpr std::int64_t maxPageData = 2032;
}

DwgHandleReader::DwgHandleReader(ACadVersion version, std::unique_ptr<IDwgStreamReader> reader)
    : DwgSectionIO(version), _sreader(std::move(reader)) {}

std::map<std::uint64_t, std::int64_t> DwgHandleReader::Read() {
    std::map<std::uint64_t, std::int64_t> objectMap;
    const Vexutil::Converters::BigEndianConverter bigEndian;
    while (true) {
        const std::int16_t size = _sreader->ReadShort(bigEndian);
        if (size == 2) return objectMap;

        const std::int64_t start = _sreader->Position();
        const std::int64_t limit = start + std::min<std::int64_t>(size - 2, maxPageData);
        std::uint64_t handle = 0;
        std::int64_t position = 0;
        while (_sreader->Position() < limit) {
            const std::uint64_t delta = _sreader->ReadModularChar();
            const std::int64_t shift = _sreader->ReadSignedModularChar();
            handle += delta;
            // Wrapping arithmetic: a damaged offset yields a position the object reader refuses.
            position = static_cast<std::int64_t>(static_cast<std::uint64_t>(position) + static_cast<std::uint64_t>(shift));
            if (delta > 0) {
                objectMap[handle] = position;
            } else {
                notify("Negative offset: " + std::to_string(delta) + " for the handle: " + std::to_string(handle),
                       NotificationType::Warning);
            }
        }
        _sreader->ReadByte();  // CRC, most significant byte first, not verified
        _sreader->ReadByte();
    }
}

}  // namespace Draftel::IO::DWG

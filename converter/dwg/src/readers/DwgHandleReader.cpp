#include "draftel/dwg/readers/DwgHandleReader.h"

#include <algorithm>

#include "draftel/io/EndianConverters.h"

namespace Draftel::IO::DWG {

namespace {

constexpr std::int64_t maxPageData = 2032;

// The pairs by ascending handle, a handle listed more than once keeping its last offset.
ObjectMap ascendingOnce(ObjectMap pairs) {
    const auto byHandle = [](const auto& a, const auto& b) { return a.first < b.first; };
    const auto strictly = [](const auto& a, const auto& b) { return a.first >= b.first; };
    if (std::adjacent_find(pairs.begin(), pairs.end(), strictly) == pairs.end()) return pairs;
    std::stable_sort(pairs.begin(), pairs.end(), byHandle);
    // Of each run of one handle the last is kept: walk backwards keeping first sightings.
    ObjectMap once;
    once.reserve(pairs.size());
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
        if (once.empty() || once.back().first != it->first) once.push_back(*it);
    }
    std::reverse(once.begin(), once.end());
    return once;
}

}  // namespace

DwgHandleReader::DwgHandleReader(ACadVersion version, std::unique_ptr<IDwgStreamReader> reader)
    : DwgSectionIO(version), _sreader(std::move(reader)) {}

ObjectMap DwgHandleReader::Read() {
    // Gathered in file order, which within a page is ascending; sorted at the end only when pages
    // overlap. No node per handle.
    ObjectMap objectMap;
    const Vexutil::Converters::BigEndianConverter bigEndian;
    while (true) {
        const std::int16_t size = _sreader->ReadShort(bigEndian);
        if (size == 2) return ascendingOnce(std::move(objectMap));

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
                objectMap.emplace_back(handle, position);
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

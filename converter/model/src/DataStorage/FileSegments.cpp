/*
 * Gives the segments of the data section their text forms and small queries. The queries build new
 * vectors and leave the segments unchanged, so the caller owns what comes back.
 */
#include "draftel/DataStorage/FileSegments.h"

#include <algorithm>

namespace Draftel::DataStorage {

std::string FileSegmentIndex::Entry::ToString() const {
    return "Offset: " + std::to_string(Offset) + " | Size: " + std::to_string(Size);
}

std::string SchemaIndex::Pointer::ToString() const {
    return "Index: " + std::to_string(Index) + " | SegmentIndex: " + std::to_string(SegmentIndex) +
           " | LocalOffset: " + std::to_string(LocalOffset);
}

// Gives each segment number once, in the order of first appearance: pointers to segments 7, 4 and
// 7 give 7, 4. The search is linear in the numbers found so far.
std::vector<std::uint32_t> SchemaIndex::GetSchemaIndexes() const {
    std::vector<std::uint32_t> segments;
    for (const auto& pointer : SchemaPointers) {
        if (std::find(segments.begin(), segments.end(), pointer.SegmentIndex) == segments.end()) {
            segments.push_back(pointer.SegmentIndex);
        }
    }
    return segments;
}

std::string DataIndexSegment::Entry::ToString() const {
    return "SchemaIndex " + std::to_string(SchemaIndex) + " | SegmentIndex " + std::to_string(SegmentIndex) +
           " | LocalOffset: " + std::to_string(LocalOffset);
}

std::vector<DataIndexSegment::Entry> DataIndexSegment::GetEntriesBySchemaIndex(std::uint32_t index) const {
    std::vector<Entry> entries;
    std::copy_if(Entries.begin(), Entries.end(), std::back_inserter(entries),
                 [index](const Entry& entry) { return entry.SegmentIndex == index; });
    return entries;
}

std::string DataHeader::ToString() const {
    return "Handle " + std::to_string(Handle) + " | LocalOffset " + std::to_string(LocalOffset);
}

std::optional<std::vector<std::uint8_t>> DataEntry::GetData() const {
    // Inline data wins over a blob reference, even when it is present but empty.
    if (Data) return Data;
    if (!BlobReference) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    // The pages are joined in the order they are stored, so that order must be the order of the
    // data. A reference without pages gives an empty vector, which differs from the nullopt for no
    // data at all.
    for (const auto& page : BlobReference->Blobs) bytes.insert(bytes.end(), page.Data.begin(), page.Data.end());
    return bytes;
}

}  // namespace Draftel::DataStorage

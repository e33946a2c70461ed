/*
 * Holds the parsed form of the data-storage section as plain value types that own their bytes,
 * names and lists. The segment walker declared in DwgPrototype1bReader_obsolete.h shares one root
 * object with its caller and fills it as it goes, so after a failure the object stays partly
 * filled. Segments refer to each other by number, not by pointer, so copying the tree keeps those
 * links meaningful. The types check nothing themselves: a count, offset or segment number must be
 * tested before it is used as an index.
 */
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The data-storage section as the segment parser walks it: every segment by its kind, in file order.
// The drawing keeps it as its DataStorage; nothing reads it further.
namespace Draftel::Prototype1b {

// The fixed fields add up to the 72 bytes that precede UnknownRemaining: 4 + 2 + 2 for the first
// three, then sixteen 32-bit values (64 bytes). With a FileHeaderSize of 128, for example, 56
// bytes would be left for UnknownRemaining.
struct FileHeader {
    std::uint32_t FileSignature = 0;
    std::int16_t FileHeaderSize = 0;
    std::int16_t UnknownFlag = 0;
    std::int32_t Unknown1 = 0;
    std::int32_t Version = 0;
    std::int32_t Unknown2 = 0;
    std::int32_t DataStorageRevision = 0;
    std::int32_t SegmentIndexOffset = 0;
    std::int32_t SegmentIndexUnknown = 0;
    std::int32_t SegmentIndexEntryCount = 0;
    std::int32_t SchemaIndexSegmentIndex = 0;
    std::int32_t DataIndexSegmentIndex = 0;
    std::int32_t SearchSegmentIndex = 0;
    std::int32_t PreviousSaveIndex = 0;
    std::int32_t FileSize = 0;
    std::int32_t Unknown3 = 0;
    std::int32_t FreeSpaceSegmentIndex = 0;
    std::int32_t FreeSpaceEntryCount = 0;
    std::int32_t Unknown5 = 0;
    // The rest of the header's declared size past its first 72 bytes.
    std::vector<std::uint8_t> UnknownRemaining;
};

namespace Segments {

struct SegmentHeader {
    std::uint16_t Signature = 0;
    std::string Name;
    std::uint32_t SegmentIndex = 0;
    std::uint32_t IsBlob = 0;
    std::uint32_t SegmentSize = 0;
    std::uint32_t Unknown1 = 0;
    std::uint32_t DataStorageRevision = 0;
    std::uint32_t Unknown2 = 0;
    std::uint32_t SystemDataAlignmentOffset = 0;
    std::uint32_t ObjectDataAlignmentOffset = 0;
    std::vector<std::uint8_t> AlignmentBytes;
};

struct SegmentIndexEntry {
    std::uint64_t Offset = 0;
    std::uint32_t Size = 0;
};

struct SegmentIndex {
    SegmentHeader Header;
    // Keyed by number, so iteration runs in ascending number and not in the order of insertion.
    // Look entries up with find: operator[] would insert a zero entry for a number that is not
    // there.
    std::map<std::uint32_t, SegmentIndexEntry> Pointers;
};

struct DataIndexEntryPointer {
    std::uint32_t Offset = 0;
    std::uint32_t SchemaIndex = 0;
};

struct DataIndexEntry {
    std::uint32_t DataSegmentIndex = 0;
    std::vector<DataIndexEntryPointer> Pointers;
};

struct DataIndex {
    SegmentHeader Header;
    std::int32_t Unknown1 = 0;
    // By data-segment number, in order of first appearance.
    std::vector<DataIndexEntry> Entries;
    // Scans linearly and returns the first match, or null when the segment has no entry. With
    // entries for segments 5 and 2, Find(2) returns the second and Find(9) returns null. The
    // pointer leads into Entries, so adding an entry can invalidate it.
    const DataIndexEntry* Find(std::uint32_t segment) const {
        // The loop variable has to stay a reference, since the address of a copy would dangle
        // after the return.
        for (const auto& entry : Entries) {
            if (entry.DataSegmentIndex == segment) return &entry;
        }
        return nullptr;
    }
};

struct SchemaPropertyPointer {
    std::uint32_t SchemaIndex = 0;
    std::uint32_t Index = 0;
    std::uint32_t Offset = 0;
};

struct SchemaIndex {
    SegmentHeader Header;
    std::uint32_t Unknown1 = 0;
    std::int64_t UnknownMagic = 0;
    std::vector<SchemaPropertyPointer> SchemaPointer;
    std::vector<SchemaPropertyPointer> UnknownPropertyEntryPointer;
    std::vector<SchemaPropertyPointer> SchemaUnknownPropertyPointer;
    std::uint32_t UnknownIndex1 = 0;
    std::vector<std::string> SchemaNames;
};

struct FreeSpaceArea {
    std::uint64_t Position = 0;
    std::uint32_t Size = 0;
};

struct FreeSpace {
    SegmentHeader Header;
    std::uint64_t Unknown = 0;
    std::vector<FreeSpaceArea> FreeSpaces;
};

// The three indexes exist with default contents even before they are read; only FreeSpace can tell
// absent from empty.
struct DataStoragePointers {
    Segments::SegmentIndex SegmentIndex;
    Segments::DataIndex DataIndex;
    Segments::SchemaIndex SchemaIndex;
    std::optional<Segments::FreeSpace> FreeSpace;
};

struct PreviousSave {
    SegmentHeader Header;
    // Qualified because the member has the same name as its type.
    Prototype1b::FileHeader FileHeader;
};

struct SearchEntryObject {
    std::uint64_t Handle = 0;
    std::vector<std::uint64_t> Indices;
};

struct SchemaSearchEntry {
    std::uint32_t SchemaNameIndex = 0;
    std::vector<std::uint64_t> SortedIndices;
    std::uint32_t Unknown1 = 0;
    std::vector<std::vector<SearchEntryObject>> IdEntryObjects;
    std::string SchemaName;
};

struct SchemaSearch {
    SegmentHeader Header;
    std::vector<SchemaSearchEntry> Entries;
};

struct SchemaUnknownProperty {
    std::uint32_t DataSize = 0;
    std::uint32_t UnknownFlags = 0;
};

struct SchemaProperty {
    std::string Name;
    std::uint32_t NameIndex = 0;
    std::uint32_t PropertyFlags = 0;
    std::uint32_t PropertyValueCount = 0;
    // Unset is distinct from a stored type of 0, so test for a value before reading it.
    std::optional<std::uint32_t> Type;
    std::uint32_t TypeSize = 0;
    std::uint32_t Unknown1 = 0;
    std::uint32_t Unknown2 = 0;
    std::vector<std::vector<std::uint8_t>> Values;
};

struct Schema {
    std::uint32_t Index = 0;
    std::vector<std::uint64_t> Indices;
    std::string Name;
    std::vector<SchemaProperty> Properties;
};

struct SchemaData {
    SegmentHeader Header;
    std::vector<SchemaUnknownProperty> SchemaUnknownProperties;
    std::vector<Schema> Values;
};

struct DataHeader {
    std::uint32_t EntrySize = 0;
    std::uint32_t Unknown1 = 0;
    std::uint64_t Handle = 0;
    std::uint32_t DataOffset = 0;
    std::uint32_t SchemaIndex = 0;
};

struct DataBlobReference {
    std::uint64_t TotalDataSize = 0;
    std::uint32_t PageCount = 0;
    std::uint32_t RecordSize = 0;
    std::uint32_t PageSize = 0;
    std::uint32_t LastPageSize = 0;
    std::uint32_t Unknown1 = 0;
    std::uint32_t Unknown2 = 0;
    // Page segment number and the word stored beside it.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> SegmentPointers;
};

// Data and BlobReference are independent optionals, and the type does not stop both or neither
// from being set. An engaged but empty Data is a value of no bytes, not a missing one.
struct DataValue {
    std::uint32_t DataSize = 0;
    std::optional<std::vector<std::uint8_t>> Data;
    std::optional<DataBlobReference> BlobReference;
};

struct DataEntry {
    DataHeader Header;
    DataValue Value;
};

struct DataField {
    SegmentHeader Header;
    std::vector<DataEntry> Entries;
};

struct Blob01 {
    SegmentHeader Header;
    std::uint64_t TotalDataSize = 0;
    std::uint64_t PageStartOffset = 0;
    std::uint32_t PageIndex = 0;
    std::uint32_t PageCount = 0;
    std::uint64_t PageDataSize = 0;
    std::vector<std::uint8_t> Data;
};

}  // namespace Segments

// The vectors can reallocate while segments are appended, so keep an index rather than a reference
// to an element during the walk.
class DataStorage {
public:
    Prototype1b::FileHeader FileHeader;
    std::optional<Segments::PreviousSave> PreviousSave;
    Segments::DataStoragePointers IndexPointers;
    std::vector<Segments::SchemaData> SchemaFields;
    std::optional<Segments::SchemaSearch> SchemaSearch;
    std::vector<Segments::DataField> DataFields;
    std::vector<Segments::Blob01> Blobs;
};

}  // namespace Draftel::Prototype1b

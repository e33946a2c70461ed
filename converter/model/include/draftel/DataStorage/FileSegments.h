#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "draftel/DataStorage/CadFileDataStorage.h"

namespace Draftel::DataStorage {

// The storage's own file header: fourteen 32-bit values.
struct FileHeader {
    std::uint32_t FileSignature = 0;
    std::int32_t FileHeaderSize = 0;
    std::int32_t Unknown1 = 2;
    std::int32_t Version = 2;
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

    static constexpr std::int64_t SIZE = 56;
};

// The 48 bytes that open every segment.
struct FileSegmentHeader {
    std::uint16_t Signature = 0;
    std::string Name;
    std::uint32_t SegmentIndex = 0;
    std::int32_t IsBlob = 0;
    std::uint32_t SegmentSize = 0;
    std::int32_t Unknown2 = 0;
    std::int32_t DataStorageRevision = 0;
    std::int32_t Unknown3 = 0;
    // In units of 16 bytes from the segment start.
    std::int32_t SystemDataAlignmentOffset = 0;
    std::int32_t ObjectDataAlignmentOffset = 0;

    static constexpr std::int64_t SIZE = 48;

    std::string ToString() const { return Name; }
};

struct FileSegment {
    FileSegmentHeader Header;

    std::string ToString() const { return Header.Name; }
};

// The segment directory: entry n describes segment number n.
struct FileSegmentIndex : FileSegment {
    struct Entry {
        std::uint64_t Offset = 0;
        std::uint32_t Size = 0;
        std::string ToString() const;
    };
    std::vector<Entry> Entries;

    void AddEntry(std::uint64_t offset, std::uint32_t size) { Entries.push_back({offset, size}); }
};

struct SchemaIndex : FileSegment {
    struct Pointer {
        std::uint32_t Index = 0;
        std::uint32_t SegmentIndex = 0;
        std::uint32_t LocalOffset = 0;
        std::string ToString() const;
    };
    std::vector<Pointer> SchemaPointers;
    std::vector<Pointer> PropertyPointers;
    // Indexed by schema number.
    std::vector<std::string> SchemaNames;

    // The distinct segment numbers of the schema pointers, in order of first appearance.
    std::vector<std::uint32_t> GetSchemaIndexes() const;
};

struct SchemaData : FileSegment {
    std::vector<AcdsSchema> Schemes;
};

struct DataIndexSegment : FileSegment {
    struct Entry {
        std::uint32_t SchemaIndex = 0;
        std::uint32_t SegmentIndex = 0;
        // Counted from the end of the data segment's header.
        std::uint32_t LocalOffset = 0;
        std::string ToString() const;
    };
    std::vector<Entry> Entries;

    // The entries of data segment `index` (the test is on the segment number), in list order.
    std::vector<Entry> GetEntriesBySchemaIndex(std::uint32_t index) const;
};

// One page of a value spread over blob segments.
struct Blob01 : FileSegment {
    std::uint64_t TotalDataSize = 0;
    std::uint64_t PageStartOffset = 0;
    std::uint32_t PageIndex = 0;
    std::uint32_t PageCount = 0;
    std::uint64_t PageDataSize = 0;
    std::vector<std::uint8_t> Data;
};

// The parts of a data segment. They stand outside it so that optional members of them are
// complete types wherever the segment is.
struct DataHeader {
    std::uint32_t Size = 0;
    std::uint64_t Handle = 0;
    std::uint32_t LocalOffset = 0;
    std::string ToString() const;
};

struct DataBlobReference {
    std::vector<Blob01> Blobs;
    std::uint64_t TotalDataSize = 0;
    std::uint32_t PageCount = 0;
    std::uint32_t RecordSize = 0;
    std::uint32_t PageSize = 0;
    std::uint32_t LastPageSize = 0;
    std::uint32_t Unknown1 = 0;
    std::uint32_t Unknown2 = 0;
};

// At most one of Data and BlobReference is present.
struct DataEntry {
    DataHeader Header;
    std::uint32_t DataSize = 0;
    std::optional<std::vector<std::uint8_t>> Data;
    std::optional<DataBlobReference> BlobReference;

    // Data when present, else the blob pages' bytes in order (a new array each call), else none.
    std::optional<std::vector<std::uint8_t>> GetData() const;
};

struct DataField : FileSegment {
    using DataHeader = DataStorage::DataHeader;
    using DataBlobReference = DataStorage::DataBlobReference;
    using DataEntry = DataStorage::DataEntry;
    std::vector<DataEntry> DataEntries;

    // The size word that marks a value stored in blob pages.
    static constexpr std::uint32_t BlobMarker = 0xbb106bb1u;
};

}  // namespace Draftel::DataStorage

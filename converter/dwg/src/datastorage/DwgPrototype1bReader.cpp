/*
 * Loads the data storage section into a CadFileDataStorage and hands it to the document builder.
 * The file header locates the segment index, through which the other segments are then found by
 * number. Schemas are read before the data, because each value is turned into a record by looking
 * up its schema and following that schema's column definitions. The indexes are kept as members
 * and filled in the order readAll sets, so its steps cannot be swapped. Counts from the file are
 * checked against the bytes left before they drive a loop or an allocation.
 */
#include "draftel/dwg/datastorage/DwgPrototype1bReader.h"

#include <algorithm>

#include "draftel/Exceptions.h"
#include "draftel/dwg/builders/CadDocumentBuilder.h"

namespace Draftel::IO::DWG::DwgStreamReaders {


namespace {

// A schema pointer and a property pointer are three 32-bit words, as is a data-index entry.
constexpr std::uint64_t acdsPointerBytes = 12;
// Fewest bytes of a schema record: its flags and name index, then its value count.
constexpr std::uint64_t acdsLeastSchemaRecordBytes = 10;

}  // namespace

DwgPrototype1bReader::DwgPrototype1bReader(ACadVersion version, std::span<const std::uint8_t> section,
                                           Vexutil::Text::EncodingPtr encoding, CadDocumentBuilder& builder)
    : DwgSectionIO(version), _reader(section, std::move(encoding)), _builder(builder) {}

// The storage is filled in a local object and given to the builder only after everything was read,
// so a failure part way never leaves a half-filled storage there. In failsafe mode a failure
// becomes a notification and the builder's DataStorage is left as it was; otherwise the exception
// goes on to the caller.
void DwgPrototype1bReader::Read() {
    try {
        auto storage = std::make_shared<DataStorage::CadFileDataStorage>();
        readAll(*storage);
        _builder.DataStorage = std::move(storage);
    } catch (const std::bad_alloc&) {
        // Running out of memory is passed on even in failsafe mode.
        throw;
    } catch (const DataStorageRefusal& refusal) {
        if (!_builder.Failsafe()) throw;
        notify(std::string(refusal.what()) + "; the data storage is not read", NotificationType::Warning,
               std::current_exception());
    } catch (const std::exception&) {
        if (!_builder.Failsafe()) throw;
        notify(FailureMessage, NotificationType::Error, std::current_exception());
    }
}

void DwgPrototype1bReader::readAll(DataStorage::CadFileDataStorage& storage) {
    // The header supplies the offsets and segment numbers, and the segment index must follow at
    // once because openSegment depends on it.
    readFileHeader();
    readSegmentIndex();
    readSchemaIndex();
    for (const std::uint32_t segment : _schemaIndex.GetSchemaIndexes()) {
        DataStorage::SchemaData data = readSchemaData(segment);
        // The schemas of all segments end up in one list, which buildRecord later searches by
        // schema index.
        for (auto& schema : data.Schemes) storage.Schemes.push_back(std::move(schema));
    }
    readDataIndex();
    readDataFields(storage);
}

// Reads fourteen 32-bit words, 56 bytes, from the very start of the section. The values are stored
// unchecked; the methods that use an offset, count or segment number test it then.
void DwgPrototype1bReader::readFileHeader() {
    _reader.SetPosition(0);
    DataStorage::FileHeader& header = _fileHeader;
    header.FileSignature = _reader.ReadUInt32();
    header.FileHeaderSize = _reader.ReadInt32();
    header.Unknown1 = _reader.ReadInt32();
    header.Version = _reader.ReadInt32();
    header.Unknown2 = _reader.ReadInt32();
    header.DataStorageRevision = _reader.ReadInt32();
    header.SegmentIndexOffset = _reader.ReadInt32();
    header.SegmentIndexUnknown = _reader.ReadInt32();
    header.SegmentIndexEntryCount = _reader.ReadInt32();
    header.SchemaIndexSegmentIndex = _reader.ReadInt32();
    header.DataIndexSegmentIndex = _reader.ReadInt32();
    header.SearchSegmentIndex = _reader.ReadInt32();
    header.PreviousSaveIndex = _reader.ReadInt32();
    header.FileSize = _reader.ReadInt32();
}

// Consumes 48 bytes: 2 for the signature, 6 for the name, eight 32-bit words and 8 that are
// skipped. Callers rely on the reader then standing at the first byte of the segment's content.
DataStorage::FileSegmentHeader DwgPrototype1bReader::readSegmentHeader() {
    DataStorage::FileSegmentHeader header;
    header.Signature = _reader.ReadUInt16();
    const std::vector<std::uint8_t> name = _reader.ReadBytes(6);
    // Cut at the first zero; a name that fills all six bytes has none and is kept whole.
    header.Name.assign(name.begin(), std::find(name.begin(), name.end(), std::uint8_t{0}));
    header.SegmentIndex = _reader.ReadUInt32();
    header.IsBlob = _reader.ReadInt32();
    header.SegmentSize = _reader.ReadUInt32();
    header.Unknown2 = _reader.ReadInt32();
    header.DataStorageRevision = _reader.ReadInt32();
    header.Unknown3 = _reader.ReadInt32();
    header.SystemDataAlignmentOffset = _reader.ReadInt32();
    header.ObjectDataAlignmentOffset = _reader.ReadInt32();
    _reader.Skip(8);
    return header;
}

// Leaves the reader just behind the segment's header and returns in start where the segment
// begins. Callers need start because the alignment offsets in the header count from there, not
// from the position after the header.
DataStorage::FileSegmentHeader DwgPrototype1bReader::openSegment(std::uint32_t index, std::int64_t& start) {
    if (index >= _fileSegmentIndex.Entries.size()) {
        throw Exceptions::DwgException("Data storage segment " + std::to_string(index) + " has no entry in the segment index");
    }
    const std::uint64_t offset = _fileSegmentIndex.Entries[index].Offset;
    // Tested while still unsigned, since an offset of 2^63 or more would turn negative in the cast
    // below. An offset equal to the length passes here but fails when the header is read.
    if (offset > static_cast<std::uint64_t>(_reader.Length())) {
        throw EndOfStreamException("Data storage segment " + std::to_string(index) + " lies beyond the section");
    }
    start = static_cast<std::int64_t>(offset);
    _reader.SetPosition(start);
    return readSegmentHeader();
}

void DwgPrototype1bReader::readSegmentIndex() {
    // Located by its offset in the file header, since openSegment needs the very entries that are
    // being read here.
    _reader.SetPosition(_fileHeader.SegmentIndexOffset);
    _fileSegmentIndex.Header = readSegmentHeader();
    const std::int32_t count = _fileHeader.SegmentIndexEntryCount;
    if (count < 0) throw Exceptions::DwgException("Data storage segment index count " + std::to_string(count) + " is negative");
    // An entry is an 8-byte offset and a 4-byte word, and this check also bounds the reserve that
    // follows.
    _reader.RequireItems(static_cast<std::uint64_t>(count), 12, "segment index");
    _fileSegmentIndex.Entries.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        // Read into a variable first: as two arguments of one call, the reads could happen in
        // either order and swap the fields.
        const std::uint64_t offset = _reader.ReadUInt64();
        _fileSegmentIndex.AddEntry(offset, _reader.ReadUInt32());
    }
}

void DwgPrototype1bReader::readSchemaIndex() {
    std::int64_t start = 0;
    // A negative segment number becomes a very large unsigned one, which openSegment rejects as
    // having no entry.
    _schemaIndex.Header = openSegment(static_cast<std::uint32_t>(_fileHeader.SchemaIndexSegmentIndex), start);
    const std::uint32_t schemaCount = _reader.ReadUInt32();
    // This word is not used, but has to be consumed to reach the pointers.
    _reader.ReadUInt32();
    _reader.RequireItems(schemaCount, acdsPointerBytes, "schema pointer");
    for (std::uint32_t i = 0; i < schemaCount; ++i) {
        DataStorage::SchemaIndex::Pointer pointer;
        pointer.Index = _reader.ReadUInt32();
        pointer.SegmentIndex = _reader.ReadUInt32();
        pointer.LocalOffset = _reader.ReadUInt32();
        _schemaIndex.SchemaPointers.push_back(pointer);
    }
    _reader.ReadUInt64();
    const std::uint32_t propertyCount = _reader.ReadUInt32();
    _reader.ReadUInt32();
    _reader.RequireItems(propertyCount, acdsPointerBytes, "property pointer");
    for (std::uint32_t i = 0; i < propertyCount; ++i) {
        DataStorage::SchemaIndex::Pointer pointer;
        // The fields come in another order than in a schema pointer: here the index is last, there
        // it is first.
        pointer.SegmentIndex = _reader.ReadUInt32();
        pointer.LocalOffset = _reader.ReadUInt32();
        pointer.Index = _reader.ReadUInt32();
        _schemaIndex.PropertyPointers.push_back(pointer);
    }
    // Zero means there is no name table, and the names stay as they were. Otherwise the offset
    // counts 16-byte units from the segment's start, so 3 means 48 bytes in. With no names,
    // readSchemaData rejects any schema it reads.
    if (_schemaIndex.Header.SystemDataAlignmentOffset != 0) {
        _reader.SetPosition(start + std::int64_t{_schemaIndex.Header.SystemDataAlignmentOffset} * 16);
        _schemaIndex.SchemaNames = readNames("schema name");
    }
}

std::vector<std::string> DwgPrototype1bReader::readNames(const char* what) {
    const std::uint32_t count = _reader.ReadUInt32();
    // Every name takes at least its terminating zero.
    _reader.RequireItems(count, 1, what);
    std::vector<std::string> names;
    names.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) names.push_back(_reader.ReadZeroTerminated());
    return names;
}

// Reads one schema segment in layout order: property entries, schemas, padding, then the property
// names. Records first hold only a name index, which can be resolved once the table at the end has
// been read.
DataStorage::SchemaData DwgPrototype1bReader::readSchemaData(std::uint32_t segment) {
    DataStorage::SchemaData data;
    std::int64_t start = 0;
    data.Header = openSegment(segment, start);
    // Matched by the segment number in the segment's own header, not by the argument.
    const auto properties = std::count_if(_schemaIndex.PropertyPointers.begin(), _schemaIndex.PropertyPointers.end(),
                                          [&](const DataStorage::SchemaIndex::Pointer& p) { return p.SegmentIndex == data.Header.SegmentIndex; });
    // Each property pointer into this segment stands for 8 bytes ahead of the schemas, so three of
    // them skip 24 bytes.
    _reader.Skip(8 * static_cast<std::int64_t>(properties));
    for (const auto& pointer : _schemaIndex.SchemaPointers) {
        if (pointer.SegmentIndex != data.Header.SegmentIndex) continue;
        // Schemas are read back to back in the order of the schema pointers; the pointers' local
        // offsets are not used to position the reader.
        DataStorage::AcdsSchema schema = readSchema();
        schema.Index = pointer.Index;
        if (pointer.Index >= _schemaIndex.SchemaNames.size()) {
            throw Exceptions::DwgException("Data storage schema " + std::to_string(pointer.Index) + " has no name");
        }
        schema.Name = _schemaIndex.SchemaNames[pointer.Index];
        data.Schemes.push_back(std::move(schema));
    }
    // The name table starts at the next multiple of 16, counted from the start of the section.
    _reader.AlignForward(16);
    const std::vector<std::string> names = readNames("property name");
    for (auto& schema : data.Schemes) {
        for (auto& record : schema.EmbeddedRecords) {
            if (record.NameIndex >= names.size()) {
                throw Exceptions::DwgException("Data storage property name " + std::to_string(record.NameIndex) + " of schema " +
                                   schema.Name + " is not in its segment");
            }
            record.Name = names[record.NameIndex];
        }
    }
    return data;
}

// Two counted lists follow each other, so the second count can be found only after all index
// values have been read.
DataStorage::AcdsSchema DwgPrototype1bReader::readSchema() {
    DataStorage::AcdsSchema schema;
    const std::uint16_t indexCount = _reader.ReadUInt16();
    _reader.RequireItems(indexCount, 8, "schema index value");
    for (std::uint16_t i = 0; i < indexCount; ++i) schema.Indices.push_back(_reader.ReadUInt64());
    const std::uint16_t recordCount = _reader.ReadUInt16();
    // Records vary in length, so the check uses the smallest one: 4 bytes of flags, 4 of name
    // index and 2 of value count.
    _reader.RequireItems(recordCount, acdsLeastSchemaRecordBytes, "schema record");
    for (std::uint16_t i = 0; i < recordCount; ++i) schema.EmbeddedRecords.push_back(readSchemaRecord());
    return schema;
}

// The record's length depends on its flags and type, so every conditional field must be consumed
// exactly when it is present, or the records after it are read from the wrong place.
DataStorage::AcdsSchemaRecord DwgPrototype1bReader::readSchemaRecord() {
    DataStorage::AcdsSchemaRecord record;
    record.Flags = static_cast<DataStorage::SchemaRecordFlags>(_reader.ReadInt32());
    record.NameIndex = _reader.ReadUInt32();
    const auto flags = static_cast<std::int32_t>(record.Flags);
    // With the NoType bit set, neither a type nor a size is stored.
    if ((flags & static_cast<std::int32_t>(DataStorage::SchemaRecordFlags::NoType)) == 0) {
        record.Type = _reader.ReadUInt32();
        // Type 14 carries its size in the file; the other accepted types take theirs from a fixed
        // table, so a type beyond the table is refused.
        if (record.Type == 14) {
            record.TypeSize = _reader.ReadUInt32();
        } else if (record.Type >= DataStorage::AcdsSchemaRecord::TypeSizes.size()) {
            throw DataStorageRefusal("Data storage schema record type " + std::to_string(record.Type) + " is above 15");
        } else {
            record.TypeSize = DataStorage::AcdsSchemaRecord::SizeOfType(record.Type);
        }
    }
    // The flags are compared as a whole, not bit by bit, so these words are read only when no
    // other flag is set.
    if (flags == static_cast<std::int32_t>(DataStorage::SchemaRecordFlags::Unknown0)) {
        record.Unknown1 = _reader.ReadUInt32();
    } else if (flags == static_cast<std::int32_t>(DataStorage::SchemaRecordFlags::Unknown1)) {
        record.Unknown2 = _reader.ReadUInt32();
    }
    const std::uint16_t valueCount = _reader.ReadUInt16();
    // With a size of zero the values take no bytes, so the count is read but no values are stored.
    if (record.TypeSize != 0) {
        _reader.RequireItems(valueCount, record.TypeSize, "schema record value");
        record.Values.reserve(valueCount);
        for (std::uint16_t i = 0; i < valueCount; ++i) record.Values.push_back(_reader.ReadBytes(record.TypeSize));
    }
    return record;
}

void DwgPrototype1bReader::readDataIndex() {
    std::int64_t start = 0;
    _dataIndex.Header = openSegment(static_cast<std::uint32_t>(_fileHeader.DataIndexSegmentIndex), start);
    const std::int32_t count = _reader.ReadInt32();
    _reader.ReadInt32();
    // Checked before the cast below, which would turn a negative count into a huge one.
    if (count < 0) throw Exceptions::DwgException("Data storage data index count " + std::to_string(count) + " is negative");
    _reader.RequireItems(static_cast<std::uint64_t>(count), acdsPointerBytes, "data index entry");
    for (std::int32_t i = 0; i < count; ++i) {
        DataStorage::DataIndexSegment::Entry entry;
        entry.SegmentIndex = _reader.ReadUInt32();
        entry.LocalOffset = _reader.ReadUInt32();
        entry.SchemaIndex = _reader.ReadUInt32();
        // Entries that name segment 0 are dropped, though their 12 bytes are still consumed to
        // keep the loop in step.
        if (entry.SegmentIndex != 0) _dataIndex.Entries.push_back(entry);
    }
}

// Lists each segment once, in order of first appearance, because readDataField handles all entries
// of a segment in one go. Entries for segments 5, 7, 5 lead to reading 5 and then 7.
void DwgPrototype1bReader::readDataFields(DataStorage::CadFileDataStorage& storage) {
    std::vector<std::uint32_t> segments;
    for (const auto& entry : _dataIndex.Entries) {
        if (std::find(segments.begin(), segments.end(), entry.SegmentIndex) == segments.end()) {
            segments.push_back(entry.SegmentIndex);
        }
    }
    for (const std::uint32_t segment : segments) readDataField(segment, storage);
}

// Works in two passes: first the headers of all values, then the values themselves. The room of a
// value is found from the offset of the next one, so the headers must be known beforehand. Entries
// and headers keep the same positions, which lets the second pass pair them by index.
void DwgPrototype1bReader::readDataField(std::uint32_t segment, DataStorage::CadFileDataStorage& storage) {
    DataStorage::DataField field;
    std::int64_t start = 0;
    field.Header = openSegment(segment, start);
    // A segment of size zero adds no records.
    if (field.Header.SegmentSize == 0) return;
    // Entry offsets count from the end of the segment header, while the value offsets in the
    // headers read below count from dataStart.
    const std::int64_t base = _reader.Position();
    const std::vector<DataStorage::DataIndexSegment::Entry> entries = _dataIndex.GetEntriesBySchemaIndex(segment);

    std::vector<DataStorage::DataField::DataHeader> headers;
    headers.reserve(entries.size());
    for (const auto& entry : entries) {
        _reader.SetPosition(base + entry.LocalOffset);
        DataStorage::DataField::DataHeader header;
        header.Size = _reader.ReadUInt32();
        _reader.ReadUInt32();
        header.Handle = _reader.ReadUInt64();
        header.LocalOffset = _reader.ReadUInt32();
        headers.push_back(header);
    }

    // In 16-byte units from the segment's start: 6 gives 96 bytes.
    const std::int64_t dataAlignment = std::int64_t{field.Header.ObjectDataAlignmentOffset} * 16;
    const std::int64_t dataStart = start + dataAlignment;
    // Refuses a segment whose object data would begin before the end of the last header read.
    _reader.SkipTo(dataStart, "object data");
    for (std::size_t i = 0; i < headers.size(); ++i) {
        const DataStorage::DataField::DataHeader& header = headers[i];
        _reader.SetPosition(dataStart + header.LocalOffset);
        // The room between this value and the next, or the end of the segment, in 32-bit arithmetic.
        const std::uint32_t room =
            i + 1 < headers.size()
                ? headers[i + 1].LocalOffset - header.LocalOffset
                : field.Header.SegmentSize - static_cast<std::uint32_t>(dataAlignment) - header.LocalOffset;
        DataStorage::DataField::DataEntry entry;
        entry.Header = header;
        entry.DataSize = _reader.ReadUInt32();
        // Compared in 64 bits: a size near 2^32 must not wrap round into "fits".
        if (std::uint64_t{entry.DataSize} + 4 <= room) {
            claimValueBytes(entry.DataSize);
            entry.Data = _reader.ReadBytes(entry.DataSize);
        } else if (entry.DataSize == DataStorage::DataField::BlobMarker) {
            entry.BlobReference = readBlobReference();
        }
        // The record has to be built before the next line moves the entry away.
        storage.Records.push_back(buildRecord(storage, entries[i], entry));
        field.DataEntries.push_back(std::move(entry));
    }
}

// Reads the description that stands in place of an inline value, then collects its pages from
// their own segments. Pages are kept in the order of their pointers.
DataStorage::DataField::DataBlobReference DwgPrototype1bReader::readBlobReference() {
    DataStorage::DataField::DataBlobReference reference;
    reference.TotalDataSize = _reader.ReadUInt64();
    reference.PageCount = _reader.ReadUInt32();
    reference.RecordSize = _reader.ReadUInt32();
    reference.PageSize = _reader.ReadUInt32();
    reference.LastPageSize = _reader.ReadUInt32();
    reference.Unknown1 = _reader.ReadUInt32();
    reference.Unknown2 = _reader.ReadUInt32();
    // Each pointer is a segment number and a further word that is dropped, 8 bytes together.
    _reader.RequireItems(reference.PageCount, 8, "blob page pointer");
    for (std::uint32_t i = 0; i < reference.PageCount; ++i) {
        const std::uint32_t segment = _reader.ReadUInt32();
        _reader.ReadUInt32();
        // Opening the page's segment moves the shared reader elsewhere, so the place of the next
        // pointer is saved here and restored at the end of the loop.
        const std::int64_t resume = _reader.Position();
        std::int64_t start = 0;
        DataStorage::Blob01 page;
        page.Header = openSegment(segment, start);
        page.TotalDataSize = _reader.ReadUInt64();
        page.PageStartOffset = _reader.ReadUInt64();
        page.PageIndex = _reader.ReadUInt32();
        page.PageCount = _reader.ReadUInt32();
        page.PageDataSize = _reader.ReadUInt64();
        // Claimed before the copy, so that an excessive total fails before memory is taken for it.
        claimValueBytes(page.PageDataSize);
        page.Data = _reader.ReadBytes(page.PageDataSize);
        reference.Blobs.push_back(std::move(page));
        _reader.SetPosition(resume);
    }
    return reference;
}

// Keeps a running total over all inline values and blob pages and limits it to the section's
// length. Single reads are bounded already, but several pointers may name the same page: in a
// section of 1000 bytes, a page of 400 passes twice and fails the third time, at 1200.
void DwgPrototype1bReader::claimValueBytes(std::uint64_t count) {
    _valueBytes += count;
    if (_valueBytes > static_cast<std::uint64_t>(_reader.Length())) {
        throw Exceptions::DwgException("Data storage values claim more bytes than the section's " +
                           std::to_string(_reader.Length()));
    }
}

// Creates one column for each record definition of the schema, in the schema's order. Only the
// handle column and the modeler data column receive content from the value; the others carry just
// their name and type.
DataStorage::AcdsRecord DwgPrototype1bReader::buildRecord(const DataStorage::CadFileDataStorage& storage,
                                             const DataStorage::DataIndexSegment::Entry& indexEntry,
                                             const DataStorage::DataField::DataEntry& entry) const {
    // Searches by the stored schema index, not by position in the list, since the list follows the
    // order in which segments were read.
    const auto schema = std::find_if(storage.Schemes.begin(), storage.Schemes.end(),
                                     [&](const DataStorage::AcdsSchema& s) { return s.Index == indexEntry.SchemaIndex; });
    if (schema == storage.Schemes.end()) {
        throw Exceptions::DwgException("Data storage value of handle " + std::to_string(entry.Header.Handle) + " names schema " +
                           std::to_string(indexEntry.SchemaIndex) + ", which the section does not hold");
    }
    DataStorage::AcdsRecord record;
    record.Index = indexEntry.SchemaIndex;
    for (const auto& definition : schema->EmbeddedRecords) {
        DataStorage::AcdsRecordColumn column;
        column.Name = definition.Name;
        column.DataType = static_cast<std::int16_t>(definition.Type);
        if (column.Name == DataStorage::CadFileDataStorage::AcDbDsId) column.Handle = entry.Header.Handle;
        if (column.Name == DataStorage::CadFileDataStorage::AsmData) {
            std::optional<std::vector<std::uint8_t>> bytes = entry.GetData();
            // A schema that defines a modeler data column requires its bytes, so a value left
            // without data fails here rather than giving an empty column.
            if (!bytes) {
                throw Exceptions::DwgException("Data storage modeler data of handle " + std::to_string(entry.Header.Handle) +
                                   " is neither stored inline nor in blob pages");
            }
            // Moved into a shared, constant buffer, so copies of the column refer to the same
            // bytes.
            column.Data = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
        }
        record.AddColumn(std::move(column));
    }
    return record;
}

}  // namespace Draftel::IO::DWG::DwgStreamReaders

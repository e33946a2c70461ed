/*
 * Walks the segments of a drawing's data storage section and fills a shared DataStorage object
 * with what they hold. Read wraps the walk and decides how a failure is handled. readAll reads the
 * file header, the segment index, the segments the header names, and last each distinct place of
 * non-zero size in the directory. readSegment picks a reader by the name in the segment header,
 * and that reader stores its result in _storage. Order matters: schema and data segments are
 * decoded with the help of the schema index and the data index, so both must be loaded before the
 * directory walk.
 */
#include "draftel/dwg/datastorage/DwgPrototype1bReader_obsolete.h"

#include <algorithm>
#include <set>

#include "draftel/DataStorage/FileSegments.h"
#include "draftel/Exceptions.h"
#include "draftel/dwg/datastorage/DwgPrototype1bReader.h"

namespace Draftel::IO::DWG::DwgStreamReaders {

namespace P1bSegments = Draftel::Prototype1b::Segments;

namespace {

// Bytes taken by readSegmentHeader: 2 for the signature, 6 for the name, eight 32-bit words and 8
// alignment bytes, 2 + 6 + 32 + 8 = 48. Data entry offsets count from the end of these bytes, so
// the value must follow any change in that method.
constexpr std::int64_t walkSegmentHeaderBytes = 48;
// Bytes readFileHeader takes before its optional tail: a 4-byte signature, two 16-bit values and
// sixteen 32-bit values, 4 + 4 + 64 = 72.
constexpr std::int64_t walkFileHeaderBytes = 72;

}  // namespace

// The storage is filled in place and handed back by Read. It must not be null, because readAll
// writes through it without a test.
DwgPrototype1bReader_obsolete::DwgPrototype1bReader_obsolete(ACadVersion version, std::span<const std::uint8_t> section,
                                                             bool failsafe, std::shared_ptr<Prototype1b::DataStorage> storage)
    : DwgSectionIO(version),
      _reader(section, Vexutil::Text::TextEncoding::GetListedEncoding(Vexutil::Text::CodePage::Utf8)),
      _failsafe(failsafe),
      _storage(std::move(storage)) {}

// In failsafe mode a failed walk still returns the storage, with whatever was stored before the
// failure. Without failsafe the exception reaches the caller.
std::shared_ptr<Prototype1b::DataStorage> DwgPrototype1bReader_obsolete::Read() {
    try {
        readAll();
    } catch (const std::bad_alloc&) {
        // Running out of memory is passed on even in failsafe mode.
        throw;
    } catch (const DataStorageRefusal& refusal) {
        if (!_failsafe) throw;
        // A refusal is reported as a warning with its own text, while the handler below reports an
        // error with a general message. Either way the walk has ended and is not resumed.
        notify(std::string(refusal.what()) + "; the rest of the data storage is not walked", NotificationType::Warning,
               std::current_exception());
    } catch (const std::exception&) {
        if (!_failsafe) throw;
        notify(DwgPrototype1bReader::FailureMessage, NotificationType::Error, std::current_exception());
    }
    return _storage;
}

void DwgPrototype1bReader_obsolete::readAll() {
    _reader.SetPosition(0);
    _storage->FileHeader = readFileHeader();
    const Prototype1b::FileHeader& header = _storage->FileHeader;

    // The segment index is found by its byte offset, because segment numbers can be resolved
    // through readSegmentAt only once it is loaded.
    _reader.SetPosition(header.SegmentIndexOffset);
    readSegment();
    readSegmentAt(static_cast<std::uint32_t>(header.DataIndexSegmentIndex));
    readSegmentAt(static_cast<std::uint32_t>(header.SchemaIndexSegmentIndex));
    // For the free-space and previous-save segments a zero number means there is nothing to read.
    // The data index, schema index and search segments are looked up unconditionally, so a number
    // without a directory entry throws.
    if (header.FreeSpaceSegmentIndex != 0) readSegmentAt(static_cast<std::uint32_t>(header.FreeSpaceSegmentIndex));
    if (header.PreviousSaveIndex != 0) readSegmentAt(static_cast<std::uint32_t>(header.PreviousSaveIndex));
    // Must follow the schema index, since search entries take their schema names from it.
    readSegmentAt(static_cast<std::uint32_t>(header.SearchSegmentIndex));

    // Copied: reading a segment does not change the directory, but the loop must not depend on it.
    const auto directory = _storage->IndexPointers.SegmentIndex.Pointers;
    // A segment is walked once however often a damaged directory names its place: every walk of a
    // data or schema segment goes over all of its pointers.
    std::set<std::uint64_t> walked;
    // Segments already read through the header are met again here if the directory lists them. The
    // index, free-space, previous-save and search readers replace what they stored before, so a
    // second reading leaves one copy, whereas the schema, data and blob readers append. The
    // segment index reader also clears and refills the map this copy was taken from.
    for (const auto& [number, entry] : directory) {
        // The offset identifies a place, not the number: if entries 4 and 9 both give offset 1024,
        // the segment there is read for entry 4 and entry 9 is skipped.
        if (entry.Size == 0 || !walked.insert(entry.Offset).second) continue;
        // Compared as unsigned 64-bit values before the cast below, so a huge offset cannot become
        // a negative position.
        if (entry.Offset > static_cast<std::uint64_t>(_reader.Length())) {
            throw EndOfStreamException("Data storage segment " + std::to_string(number) + " lies beyond the section");
        }
        _reader.SetPosition(static_cast<std::int64_t>(entry.Offset));
        readSegment();
    }
}

// Reads from the current position, because the same layout serves the header at the start of the
// section and the one inside a previous-save segment.
Prototype1b::FileHeader DwgPrototype1bReader_obsolete::readFileHeader() {
    Prototype1b::FileHeader header;
    header.FileSignature = _reader.ReadUInt32();
    header.FileHeaderSize = _reader.ReadInt16();
    header.UnknownFlag = _reader.ReadInt16();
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
    header.Unknown3 = _reader.ReadInt32();
    header.FreeSpaceSegmentIndex = _reader.ReadInt32();
    header.FreeSpaceEntryCount = _reader.ReadInt32();
    header.Unknown5 = _reader.ReadInt32();
    // A longer header keeps its tail as raw bytes: a FileHeaderSize of 80 leaves 80 - 72 = 8
    // bytes. At 72 or less, nothing more is read.
    if (header.FileHeaderSize > walkFileHeaderBytes) {
        header.UnknownRemaining = _reader.ReadBytes(static_cast<std::uint64_t>(header.FileHeaderSize - walkFileHeaderBytes));
    }
    return header;
}

// Leaves the cursor 48 bytes further on, at the segment's own content, which is where the readers
// called by readSegment expect it.
P1bSegments::SegmentHeader DwgPrototype1bReader_obsolete::readSegmentHeader() {
    P1bSegments::SegmentHeader header;
    header.Signature = _reader.ReadUInt16();
    const std::vector<std::uint8_t> name = _reader.ReadBytes(6);
    // The name field is a fixed 6 bytes and is cut at the first zero byte, if there is one. A name
    // that fills all six, such as segidx, has no terminator.
    header.Name.assign(name.begin(), std::find(name.begin(), name.end(), std::uint8_t{0}));
    header.SegmentIndex = _reader.ReadUInt32();
    header.IsBlob = _reader.ReadUInt32();
    header.SegmentSize = _reader.ReadUInt32();
    header.Unknown1 = _reader.ReadUInt32();
    header.DataStorageRevision = _reader.ReadUInt32();
    header.Unknown2 = _reader.ReadUInt32();
    header.SystemDataAlignmentOffset = _reader.ReadUInt32();
    header.ObjectDataAlignmentOffset = _reader.ReadUInt32();
    header.AlignmentBytes = _reader.ReadBytes(8);
    return header;
}

// Reads the segment with the given number and puts the cursor back where it was. The segment index
// must be loaded first; a number it does not hold throws.
void DwgPrototype1bReader_obsolete::readSegmentAt(std::uint32_t index) {
    const auto& pointers = _storage->IndexPointers.SegmentIndex.Pointers;
    const auto found = pointers.find(index);
    if (found == pointers.end()) {
        throw Exceptions::DwgException("Data storage segment " + std::to_string(index) + " has no entry in the segment index");
    }
    if (found->second.Offset > static_cast<std::uint64_t>(_reader.Length())) {
        throw EndOfStreamException("Data storage segment " + std::to_string(index) + " lies beyond the section");
    }
    const std::int64_t resume = _reader.Position();
    _reader.SetPosition(static_cast<std::int64_t>(found->second.Offset));
    readSegment();
    _reader.SetPosition(resume);
}

// Reads the segment that begins at the cursor. The start position is kept because some offsets
// inside a segment count from its first byte and not from the cursor.
void DwgPrototype1bReader_obsolete::readSegment() {
    const std::int64_t start = _reader.Position();
    const P1bSegments::SegmentHeader header = readSegmentHeader();
    const std::string& name = header.Name;
    if (name == "segidx") {
        readSegmentIndex(header);
    } else if (name == "datidx") {
        readDataIndex(header);
    } else if (name == "schidx") {
        readSchemaIndex(header, start);
    } else if (name == "freesp") {
        readFreeSpace(header);
    } else if (name == "prvsav") {
        readPreviousSave(header);
    } else if (name == "search") {
        readSearch(header);
    } else if (name == "schdat") {
        readSchemaData(header);
    } else if (name == "_data_") {
        readDataField(header, start);
    } else if (name == "blob01") {
        readBlob(header, start);
    } else {
        // An unknown name ends the whole walk, not just this segment, as the exception is caught
        // no earlier than in Read.
        throw Exceptions::DwgException("Unknown segment type \"" + name + "\"");
    }
    // The declared size decides where an ordinary segment ends, however much its reader consumed:
    // start 128 and size 256 leave the cursor at 384. With IsBlob equal to 1 the cursor stays
    // where the reader left it.
    if (header.IsBlob != 1) _reader.SetPosition(start + std::int64_t{header.SegmentSize});
}

// The entry count is not stored in the segment but comes from the file header, so that header must
// be read first.
void DwgPrototype1bReader_obsolete::readSegmentIndex(const P1bSegments::SegmentHeader& header) {
    auto& index = _storage->IndexPointers.SegmentIndex;
    index.Header = header;
    index.Pointers.clear();
    const std::int32_t count = _storage->FileHeader.SegmentIndexEntryCount;
    if (count < 0) throw Exceptions::DwgException("Data storage segment index count " + std::to_string(count) + " is negative");
    // An entry is 12 bytes, a 64-bit offset and a 32-bit size.
    _reader.RequireItems(static_cast<std::uint64_t>(count), 12, "segment index");
    for (std::int32_t i = 0; i < count; ++i) {
        P1bSegments::SegmentIndexEntry entry;
        entry.Offset = _reader.ReadUInt64();
        entry.Size = _reader.ReadUInt32();
        // An entry's place in the list is its segment number. Entries of size zero are kept too,
        // so that the numbers after them do not shift.
        index.Pointers[static_cast<std::uint32_t>(i)] = entry;
    }
}

// Groups the flat list of records by data segment, so that readDataField can fetch the pointers of
// its own segment. Records for segments 5, 7, 5 give two groups, 5 with two pointers and 7 with
// one, each in stored order.
void DwgPrototype1bReader_obsolete::readDataIndex(const P1bSegments::SegmentHeader& header) {
    auto& index = _storage->IndexPointers.DataIndex;
    index.Header = header;
    index.Entries.clear();
    const std::int32_t count = _reader.ReadInt32();
    index.Unknown1 = _reader.ReadInt32();
    if (count < 0) throw Exceptions::DwgException("Data storage data index count " + std::to_string(count) + " is negative");
    _reader.RequireItems(static_cast<std::uint64_t>(count), 12, "data index entry");
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint32_t segment = _reader.ReadUInt32();
        P1bSegments::DataIndexEntryPointer pointer;
        pointer.Offset = _reader.ReadUInt32();
        pointer.SchemaIndex = _reader.ReadUInt32();
        // The whole 12-byte record has been read by now, so skipping an unused one leaves the
        // cursor at the next.
        if (segment == 0) continue;
        auto group = std::find_if(index.Entries.begin(), index.Entries.end(),
                                  [segment](const P1bSegments::DataIndexEntry& e) { return e.DataSegmentIndex == segment; });
        if (group == index.Entries.end()) {
            index.Entries.push_back({segment, {}});
            // Adding an element may move the vector's storage and make the old iterator invalid,
            // so it is taken afresh.
            group = index.Entries.end() - 1;
        }
        group->Pointers.push_back(pointer);
    }
}

namespace {

// Reads three words per pointer into fixed fields without regard to their meaning. For property
// pointers, SchemaIndex therefore holds the segment number, Index the offset and Offset the schema
// number.
std::vector<P1bSegments::SchemaPropertyPointer> walkPointers(AcdsByteCursor& reader, std::uint32_t count, const char* what) {
    reader.RequireItems(count, 12, what);
    std::vector<P1bSegments::SchemaPropertyPointer> pointers(count);
    for (auto& pointer : pointers) {
        pointer.SchemaIndex = reader.ReadUInt32();
        pointer.Index = reader.ReadUInt32();
        pointer.Offset = reader.ReadUInt32();
    }
    return pointers;
}

std::vector<std::string> walkNames(AcdsByteCursor& reader, const char* what) {
    const std::uint32_t count = reader.ReadUInt32();
    // Each name takes at least its terminating zero byte, hence the item size of 1. The check
    // comes before memory is reserved for the count.
    reader.RequireItems(count, 1, what);
    std::vector<std::string> names;
    names.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) names.push_back(reader.ReadZeroTerminated());
    return names;
}

}  // namespace

// The schema pointers are stored as (schema number, segment number, offset) and the property
// pointers as (segment number, offset, schema number); both are kept in the order stored.
void DwgPrototype1bReader_obsolete::readSchemaIndex(const P1bSegments::SegmentHeader& header, std::int64_t start) {
    auto& index = _storage->IndexPointers.SchemaIndex;
    // Everything from an earlier reading is dropped, so a repeated walk of this segment does not
    // mix old and new pointers.
    index = {};
    index.Header = header;
    const std::uint32_t schemaCount = _reader.ReadUInt32();
    index.Unknown1 = _reader.ReadUInt32();
    index.SchemaPointer = walkPointers(_reader, schemaCount, "schema pointer");
    index.UnknownMagic = _reader.ReadInt64();
    const std::uint32_t propertyCount = _reader.ReadUInt32();
    const std::uint32_t otherCount = _reader.ReadUInt32();
    index.UnknownPropertyEntryPointer = walkPointers(_reader, propertyCount, "property pointer");
    index.SchemaUnknownPropertyPointer = walkPointers(_reader, otherCount, "schema property pointer");
    // The names start where the header's system data does; drawings store nothing between the
    // pointers and there, so the word before the names is read only when there is room for it.
    const std::int64_t names = start + std::int64_t{header.SystemDataAlignmentOffset} * 16;
    // The header offset counts units of 16 bytes from the segment start: start 1024 and offset 20
    // put the names at 1024 + 320 = 1344. The word is then read if the cursor is at 1340 or
    // before. Without an offset it is read unconditionally.
    if (header.SystemDataAlignmentOffset == 0 || _reader.Position() + 4 <= names) index.UnknownIndex1 = _reader.ReadUInt32();
    if (header.SystemDataAlignmentOffset != 0) {
        _reader.SkipTo(names, "schema name table");
    } else {
        // With no offset in the header, the name table is looked for at the next 16-byte boundary.
        _reader.AlignForward(16);
    }
    index.SchemaNames = walkNames(_reader, "schema name");
}

// Like the segment index, this segment takes its entry count from the file header.
void DwgPrototype1bReader_obsolete::readFreeSpace(const P1bSegments::SegmentHeader& header) {
    P1bSegments::FreeSpace space;
    space.Header = header;
    space.Unknown = _reader.ReadUInt64();
    const std::int32_t count = _storage->FileHeader.FreeSpaceEntryCount;
    if (count < 0) throw Exceptions::DwgException("Data storage free-space count " + std::to_string(count) + " is negative");
    _reader.RequireItems(static_cast<std::uint64_t>(count), 12, "free-space area");
    space.FreeSpaces.resize(static_cast<std::size_t>(count));
    for (auto& area : space.FreeSpaces) {
        area.Position = _reader.ReadUInt64();
        area.Size = _reader.ReadUInt32();
    }
    // Stored once complete, so a failure above leaves no half-read list behind.
    _storage->IndexPointers.FreeSpace = std::move(space);
}

void DwgPrototype1bReader_obsolete::readPreviousSave(const P1bSegments::SegmentHeader& header) {
    P1bSegments::PreviousSave save;
    save.Header = header;
    // This header is kept apart from _storage->FileHeader, whose counts the other readers go on
    // using.
    save.FileHeader = readFileHeader();
    _storage->PreviousSave = std::move(save);
}

// A count of 64 bits, then that many 64-bit values.
std::vector<std::uint64_t> DwgPrototype1bReader_obsolete::readUInt64Array(const char* what) {
    const std::uint64_t count = _reader.ReadUInt64();
    // The check stands before the allocation, because a damaged 64-bit count would otherwise set
    // the size of the vector.
    _reader.RequireItems(count, 8, what);
    std::vector<std::uint64_t> values(static_cast<std::size_t>(count));
    for (auto& value : values) value = _reader.ReadUInt64();
    return values;
}

// Each entry: its schema's name index, the sorted indices, then groups (a 64-bit count) of objects
// (a 32-bit count), each object a handle and its indices.
void DwgPrototype1bReader_obsolete::readSearch(const P1bSegments::SegmentHeader& header) {
    P1bSegments::SchemaSearch search;
    search.Header = header;
    const std::int32_t count = _reader.ReadInt32();
    if (count < 0) throw Exceptions::DwgException("Data storage search entry count " + std::to_string(count) + " is negative");
    // An entry holds at least its name index and the counts of its two arrays.
    _reader.RequireItems(static_cast<std::uint64_t>(count), 20, "search entry");
    // These names come from the schema index segment, which must have been read before this one.
    const auto& names = _storage->IndexPointers.SchemaIndex.SchemaNames;
    for (std::int32_t i = 0; i < count; ++i) {
        P1bSegments::SchemaSearchEntry entry;
        entry.SchemaNameIndex = _reader.ReadUInt32();
        entry.SortedIndices = readUInt64Array("sorted index");
        const std::uint64_t groups = _reader.ReadUInt64();
        // A group takes at least its 4-byte object count, and an object below at least 16 bytes:
        // an 8-byte handle and the 8-byte count of its index array.
        _reader.RequireItems(groups, 4, "search group");
        // Keeps the low 32 bits of the group count; the loop runs on the full 64-bit value.
        entry.Unknown1 = static_cast<std::uint32_t>(groups);
        for (std::uint64_t g = 0; g < groups; ++g) {
            const std::uint32_t objects = _reader.ReadUInt32();
            _reader.RequireItems(objects, 16, "search object");
            std::vector<P1bSegments::SearchEntryObject> group;
            group.reserve(objects);
            for (std::uint32_t o = 0; o < objects; ++o) {
                P1bSegments::SearchEntryObject object;
                object.Handle = _reader.ReadUInt64();
                object.Indices = readUInt64Array("search object index");
                group.push_back(std::move(object));
            }
            entry.IdEntryObjects.push_back(std::move(group));
        }
        // Checked before the lookup below, since indexing a vector past its end is undefined.
        if (entry.SchemaNameIndex >= names.size()) {
            throw Exceptions::DwgException("Data storage search entry names schema " + std::to_string(entry.SchemaNameIndex) +
                               ", which has no name");
        }
        entry.SchemaName = names[entry.SchemaNameIndex];
        search.Entries.push_back(std::move(entry));
    }
    _storage->SchemaSearch = std::move(search);
}

// Reads one property whose length depends on its flags and type. The name is left as an index,
// because the name table comes after all schemas of the segment; readSchemaData fills it in.
P1bSegments::SchemaProperty DwgPrototype1bReader_obsolete::readSchemaProperty() {
    P1bSegments::SchemaProperty property;
    property.PropertyFlags = _reader.ReadUInt32();
    property.NameIndex = _reader.ReadUInt32();
    // With the bit of value 2 set, no type word is stored and Type and TypeSize keep their initial
    // values.
    if ((property.PropertyFlags & 2u) == 0) {
        const std::uint32_t type = _reader.ReadUInt32();
        property.Type = type;
        // Type 14 carries its own size in the next word. The other types take theirs from the
        // fixed table, so a type outside the table has no known length and is refused.
        if (type == 14) {
            property.TypeSize = _reader.ReadUInt32();
        } else if (type >= Draftel::DataStorage::AcdsSchemaRecord::TypeSizes.size()) {
            throw DataStorageRefusal("Data storage schema property type " + std::to_string(type) + " is above 15");
        } else {
            property.TypeSize = Draftel::DataStorage::AcdsSchemaRecord::TypeSizes[type];
        }
    }
    // The whole flag value is compared, not single bits: flags of 1 or 8 bring one extra word,
    // while 9 brings none.
    if (property.PropertyFlags == 1) {
        property.Unknown1 = _reader.ReadUInt32();
    } else if (property.PropertyFlags == 8) {
        property.Unknown2 = _reader.ReadUInt32();
    }
    property.PropertyValueCount = _reader.ReadUInt16();
    // Values are kept as raw bytes: size 4 and count 3 consume 12 bytes. With a size of zero
    // nothing is read, whatever the count says.
    if (property.TypeSize != 0) {
        _reader.RequireItems(property.PropertyValueCount, property.TypeSize, "schema property value");
        for (std::uint32_t i = 0; i < property.PropertyValueCount; ++i) {
            property.Values.push_back(_reader.ReadBytes(property.TypeSize));
        }
    }
    return property;
}

// Reads the records one after another in the order of the schema index pointers; the stored
// offsets are not used. The order of the two loops and of the pointers therefore fixes which bytes
// go to which record.
void DwgPrototype1bReader_obsolete::readSchemaData(const P1bSegments::SegmentHeader& header) {
    const auto& index = _storage->IndexPointers.SchemaIndex;
    P1bSegments::SchemaData data;
    data.Header = header;
    for (const auto& pointer : index.UnknownPropertyEntryPointer) {
        // In property pointers the SchemaIndex field holds the segment number, so this picks the
        // ones that belong to this segment. In the schema pointers below the segment number is in
        // Index.
        if (pointer.SchemaIndex != header.SegmentIndex) continue;
        P1bSegments::SchemaUnknownProperty property;
        property.DataSize = _reader.ReadUInt32();
        property.UnknownFlags = _reader.ReadUInt32();
        data.SchemaUnknownProperties.push_back(property);
    }
    for (const auto& pointer : index.SchemaPointer) {
        if (pointer.Index != header.SegmentIndex) continue;
        P1bSegments::Schema schema;
        schema.Index = pointer.SchemaIndex;
        if (pointer.SchemaIndex >= index.SchemaNames.size()) {
            throw Exceptions::DwgException("Data storage schema " + std::to_string(pointer.SchemaIndex) + " has no name");
        }
        schema.Name = index.SchemaNames[pointer.SchemaIndex];
        const std::uint16_t indexCount = _reader.ReadUInt16();
        _reader.RequireItems(indexCount, 8, "schema index value");
        for (std::uint16_t i = 0; i < indexCount; ++i) schema.Indices.push_back(_reader.ReadUInt64());
        const std::uint16_t propertyCount = _reader.ReadUInt16();
        // The shortest property takes 10 bytes: flags, name index and a 16-bit value count, 4 + 4
        // + 2, with no type and no extra word.
        _reader.RequireItems(propertyCount, 10, "schema property");
        for (std::uint16_t i = 0; i < propertyCount; ++i) schema.Properties.push_back(readSchemaProperty());
        data.Values.push_back(std::move(schema));
    }
    _reader.AlignForward(16);
    const std::vector<std::string> names = walkNames(_reader, "property name");
    // A second pass, as the names could not be known while the properties were read. The indices
    // refer to this segment's own table, not to the schema names.
    for (auto& schema : data.Values) {
        for (auto& property : schema.Properties) {
            if (property.NameIndex >= names.size()) {
                throw Exceptions::DwgException("Data storage property name " + std::to_string(property.NameIndex) +
                                   " is not in its segment");
            }
            property.Name = names[property.NameIndex];
        }
    }
    _storage->SchemaFields.push_back(std::move(data));
}

// Works in two passes: first the entry heads, found through the data index, then the values, whose
// room is known once the entries are sorted. A segment without pointers is stored with no entries.
void DwgPrototype1bReader_obsolete::readDataField(const P1bSegments::SegmentHeader& header, std::int64_t start) {
    P1bSegments::DataField field;
    field.Header = header;
    const P1bSegments::DataIndexEntry* pointers = _storage->IndexPointers.DataIndex.Find(header.SegmentIndex);
    if (pointers) {
        for (const auto& pointer : pointers->Pointers) {
            // Pointer offsets count from the end of the segment header: start 1024 and offset 32
            // lead to 1024 + 48 + 32 = 1104.
            _reader.SetPosition(start + walkSegmentHeaderBytes + pointer.Offset);
            P1bSegments::DataEntry entry;
            entry.Header.EntrySize = _reader.ReadUInt32();
            entry.Header.Unknown1 = _reader.ReadUInt32();
            entry.Header.Handle = _reader.ReadUInt64();
            entry.Header.DataOffset = _reader.ReadUInt32();
            entry.Header.SchemaIndex = pointer.SchemaIndex;
            field.Entries.push_back(std::move(entry));
        }
    }
    // The second pass measures a value's room by the next entry's offset, which needs ascending
    // order. The stable sort keeps entries with equal offsets in pointer order.
    std::stable_sort(field.Entries.begin(), field.Entries.end(),
                     [](const P1bSegments::DataEntry& a, const P1bSegments::DataEntry& b) { return a.Header.DataOffset < b.Header.DataOffset; });

    const std::int64_t dataAlignment = std::int64_t{header.ObjectDataAlignmentOffset} * 16;
    const std::int64_t dataStart = start + dataAlignment;
    for (std::size_t i = 0; i < field.Entries.size(); ++i) {
        P1bSegments::DataEntry& entry = field.Entries[i];
        _reader.SetPosition(dataStart + entry.Header.DataOffset);
        // With offsets 0 and 32 the first value has 32 bytes of room. The last value runs to the
        // segment's end: size 512, data start 128 and offset 32 leave 352. Of two entries with
        // equal offsets the earlier one gets no room.
        const std::uint32_t room = i + 1 < field.Entries.size()
                                       ? field.Entries[i + 1].Header.DataOffset - entry.Header.DataOffset
                                       : header.SegmentSize - static_cast<std::uint32_t>(dataAlignment) -
                                             entry.Header.DataOffset;
        P1bSegments::DataValue& value = entry.Value;
        value.DataSize = _reader.ReadUInt32();
        // The 4 bytes are the size word itself, so room 32 takes a value of up to 28 bytes. The
        // sum is made in 64 bits, because a size near the 32-bit limit would otherwise wrap round
        // to a small number.
        if (std::uint64_t{value.DataSize} + 4 <= room) {
            // Equal offsets would read one value twice; the section's size bounds what is kept.
            _valueBytes += value.DataSize;
            // The sum is a member and runs on across the data segments, so the limit holds for all
            // of them together.
            if (_valueBytes > static_cast<std::uint64_t>(_reader.Length())) {
                throw Exceptions::DwgException("Data storage values claim more bytes than the section's " +
                                   std::to_string(_reader.Length()));
            }
            value.Data = _reader.ReadBytes(value.DataSize);
        } else if (value.DataSize == Draftel::DataStorage::DataField::BlobMarker) {
            // A size that does not fit but equals the marker announces a reference to pages in
            // blob segments. Just the reference is recorded here; the pages are stored by readBlob
            // and are not joined to it.
            P1bSegments::DataBlobReference reference;
            reference.TotalDataSize = _reader.ReadUInt64();
            reference.PageCount = _reader.ReadUInt32();
            reference.RecordSize = _reader.ReadUInt32();
            reference.PageSize = _reader.ReadUInt32();
            reference.LastPageSize = _reader.ReadUInt32();
            reference.Unknown1 = _reader.ReadUInt32();
            reference.Unknown2 = _reader.ReadUInt32();
            _reader.RequireItems(reference.PageCount, 8, "blob page pointer");
            for (std::uint32_t p = 0; p < reference.PageCount; ++p) {
                // Read into a variable first, because the order in which function arguments are
                // evaluated is not fixed and the two words would otherwise be liable to change
                // places.
                const std::uint32_t segment = _reader.ReadUInt32();
                reference.SegmentPointers.emplace_back(segment, _reader.ReadUInt32());
            }
            value.BlobReference = std::move(reference);
        } else {
            // The size neither fits nor is the marker, so the entry stays in the list with its
            // handle but without data.
            value.DataSize = 0;
        }
    }
    _storage->DataFields.push_back(std::move(field));
}

// Stores one page of a larger value. Pages are appended in the order the walk meets them and are
// not sorted by PageIndex.
void DwgPrototype1bReader_obsolete::readBlob(const P1bSegments::SegmentHeader& header, std::int64_t) {
    P1bSegments::Blob01 page;
    page.Header = header;
    page.TotalDataSize = _reader.ReadUInt64();
    page.PageStartOffset = _reader.ReadUInt64();
    page.PageIndex = _reader.ReadUInt32();
    page.PageCount = _reader.ReadUInt32();
    page.PageDataSize = _reader.ReadUInt64();
    page.Data = _reader.ReadBytes(page.PageDataSize);
    // readSegment does not move the cursor after a segment marked as a blob, so the padding is
    // passed over here.
    _reader.AlignForward(128);
    _storage->Blobs.push_back(std::move(page));
}

}  // namespace Draftel::IO::DWG::DwgStreamReaders

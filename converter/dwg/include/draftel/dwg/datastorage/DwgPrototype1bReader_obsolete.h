#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "draftel/dwg/datastorage/AcdsByteCursor.h"
#include "draftel/dwg/prototype1b/DataStorage.h"
#include "draftel/dwg/sections/DwgSectionIO.h"

namespace Draftel::IO::DWG::DwgStreamReaders {

// A second walk over the data-storage section, segment by segment, each parsed by its kind. Its
// result is only kept: the builder's data storage is what feeds the solids. A failure ends the walk
// with what it has filled so far (with Failsafe on, an Error notification; off, the failure goes on).
class DwgPrototype1bReader_obsolete : public DwgSectionIO {
public:
    DwgPrototype1bReader_obsolete(ACadVersion version, std::span<const std::uint8_t> section, bool failsafe,
                                  std::shared_ptr<Prototype1b::DataStorage> storage);

    std::string SectionName() const override { return "AcDb:AcDsPrototype_1b"; }

    std::shared_ptr<Prototype1b::DataStorage> Read();

private:
    void readAll();
    Prototype1b::FileHeader readFileHeader();
    Prototype1b::Segments::SegmentHeader readSegmentHeader();
    // Reads the segment at the directory's entry `index` and comes back to where it was.
    void readSegmentAt(std::uint32_t index);
    // Reads the segment at the cursor and leaves the cursor at its end.
    void readSegment();
    void readSegmentIndex(const Prototype1b::Segments::SegmentHeader& header);
    void readDataIndex(const Prototype1b::Segments::SegmentHeader& header);
    void readSchemaIndex(const Prototype1b::Segments::SegmentHeader& header, std::int64_t start);
    void readFreeSpace(const Prototype1b::Segments::SegmentHeader& header);
    void readPreviousSave(const Prototype1b::Segments::SegmentHeader& header);
    void readSearch(const Prototype1b::Segments::SegmentHeader& header);
    void readSchemaData(const Prototype1b::Segments::SegmentHeader& header);
    Prototype1b::Segments::SchemaProperty readSchemaProperty();
    void readDataField(const Prototype1b::Segments::SegmentHeader& header, std::int64_t start);
    void readBlob(const Prototype1b::Segments::SegmentHeader& header, std::int64_t start);
    std::vector<std::uint64_t> readUInt64Array(const char* what);

    AcdsByteCursor _reader;
    bool _failsafe;
    std::shared_ptr<Prototype1b::DataStorage> _storage;
    // Inline value bytes kept so far; never more than the section holds.
    std::uint64_t _valueBytes = 0;
};

}  // namespace Draftel::IO::DWG::DwgStreamReaders

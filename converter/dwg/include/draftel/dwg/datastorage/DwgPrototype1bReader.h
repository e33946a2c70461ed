#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "draftel/DataStorage/CadFileDataStorage.h"
#include "draftel/DataStorage/FileSegments.h"
#include "draftel/dwg/datastorage/AcdsByteCursor.h"
#include "draftel/dwg/sections/DwgSectionIO.h"

namespace Draftel::IO {
class CadDocumentBuilder;
}

namespace Draftel::IO::DWG::DwgStreamReaders {

// Reads the data-storage section into a CadFileDataStorage (its schemas, and one record per stored
// value keyed by object handle) and hands it to the builder, which later gives each solid, region
// and body its modeler data from it. A failure costs only the section: with Failsafe on it is a
// notification and the builder gets no storage.
class DwgPrototype1bReader : public DwgSectionIO {
public:
    DwgPrototype1bReader(ACadVersion version, std::span<const std::uint8_t> section,
                         Vexutil::Text::EncodingPtr encoding, CadDocumentBuilder& builder);

    std::string SectionName() const override { return "AcDb:AcDsPrototype_1b"; }

    // Parses the section; on success sets the builder's DataStorage.
    void Read();

    static constexpr const char* FailureMessage = "An error occurred while reading the Prototype1b";

private:
    void readAll(DataStorage::CadFileDataStorage& storage);
    void readFileHeader();
    DataStorage::FileSegmentHeader readSegmentHeader();
    // Moves to segment number `index` and reads its header.
    DataStorage::FileSegmentHeader openSegment(std::uint32_t index, std::int64_t& start);
    void readSegmentIndex();
    void readSchemaIndex();
    DataStorage::SchemaData readSchemaData(std::uint32_t segment);
    DataStorage::AcdsSchema readSchema();
    DataStorage::AcdsSchemaRecord readSchemaRecord();
    std::vector<std::string> readNames(const char* what);
    void readDataIndex();
    void readDataFields(DataStorage::CadFileDataStorage& storage);
    void readDataField(std::uint32_t segment, DataStorage::CadFileDataStorage& storage);
    DataStorage::DataField::DataBlobReference readBlobReference();
    DataStorage::AcdsRecord buildRecord(const DataStorage::CadFileDataStorage& storage,
                                        const DataStorage::DataIndexSegment::Entry& indexEntry,
                                        const DataStorage::DataField::DataEntry& entry) const;
    void claimValueBytes(std::uint64_t count);

    AcdsByteCursor _reader;
    CadDocumentBuilder& _builder;
    DataStorage::FileHeader _fileHeader;
    DataStorage::FileSegmentIndex _fileSegmentIndex;
    DataStorage::SchemaIndex _schemaIndex;
    DataStorage::DataIndexSegment _dataIndex;
    // Bytes taken into values so far: a valid section stores each value once, so they never exceed
    // the section, however often a damaged one points at the same page.
    std::uint64_t _valueBytes = 0;
};

}  // namespace Draftel::IO::DWG::DwgStreamReaders

/*
 * Writes the data storage section of a DXF drawing as code and value pairs: two fixed header
 * values, then the schemas with their properties, then the records with their columns. Only
 * identifier and byte-block columns carry a value; a column of another type gets just its name and
 * type. Schemas come out before the records.
 */
#include "draftel/dxf/DxfAcdsDataSectionWriter.h"

namespace Draftel::IO::DXF {

using namespace Draftel::DataStorage;

void DxfAcdsDataSectionWriter::writeSection() {
    _writer.Write(70, std::int16_t{2});
    _writer.Write(71, std::int16_t{8});
    for (const auto& schema : _dataStorage.Schemes) writeAcdsSchema(schema);
    for (const auto& record : _dataStorage.Records) writeAcdsRecord(record);
}

void DxfAcdsDataSectionWriter::writeAcdsSchema(const AcdsSchema& schema) {
    _writer.Write(0, "ACDSSCHEMA");
    _writer.Write(90, schema.Index);
    _writer.Write(1, schema.Name);
    for (const auto& property : schema.Properties) writeAcdsSchemaProperty(property);
    // Field definitions as a drawing stores them have no DXF form here; the schema keeps its name and
    // its own properties, and the write goes on.
    if (!schema.EmbeddedRecords.empty()) {
        notify("Schema " + schema.Name + " of the data storage is written without its " +
                   std::to_string(schema.EmbeddedRecords.size()) + " stored field definitions",
               NotificationType::NotImplemented);
    }
}

void DxfAcdsDataSectionWriter::writeAcdsSchemaProperty(const AcdsSchemaProperty& property) {
    _writer.Write(2, property.Name);
    // The type is optional: without one the 280 pair is left out and the flags under 91 follow the
    // name directly.
    if (property.Type) _writer.Write(280, static_cast<std::int16_t>(*property.Type));
    _writer.Write(91, static_cast<std::int32_t>(property.PropertyFlags));
}

void DxfAcdsDataSectionWriter::writeAcdsRecord(const AcdsRecord& record) {
    _writer.Write(0, "ACDSRECORD");
    _writer.Write(90, record.Index);
    record.Columns().ForEach([this](const std::string&, const AcdsRecordColumn& column) {
        _writer.Write(2, column.Name);
        _writer.Write(280, column.DataType);
        if (column.DataType == CadFileDataStorage::IdentifierType) {
            _writer.Write(320, column.Handle);
        } else if (column.DataType == CadFileDataStorage::ByteBlockType) {
            // A byte-block column without data still writes 94, with length 0; the static empty
            // vector gives the reference something to bind to, so real data is never copied here.
            static const std::vector<std::uint8_t> none;
            const std::vector<std::uint8_t>& bytes = column.Data ? *column.Data : none;
            _writer.Write(94, static_cast<std::int64_t>(bytes.size()));
            // Code 94 holds the full size, while the writer splits the data: 300 bytes give 310
            // values of 127, 127 and 46 bytes.
            _writer.Write(310, DxfStreamValue::Bytes(bytes));
        }
    });
}

}  // namespace Draftel::IO::DXF

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "draftel/util/InsertionOrderedMap.h"

namespace Draftel::Entities {
class ModelerGeometry;
}

namespace Draftel::DataStorage {

// A byte block shared between its holders; null when there is none.
using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

enum class AcdsSchemaPropertyFlags : std::int32_t { None = 0, Unknown1 = 1, NoType = 2, Unknown2 = 8 };
enum class SchemaRecordFlags : std::int32_t { None = 0, Unknown0 = 1, NoType = 2, Unknown1 = 8 };

// A field definition of a schema this program builds itself.
struct AcdsSchemaProperty {
    std::string Name;
    // The field's type code; none means the field has no type.
    std::optional<std::int32_t> Type;
    AcdsSchemaPropertyFlags PropertyFlags = AcdsSchemaPropertyFlags::None;

    std::string ToString() const { return Name; }
};

// A field definition as a drawing stores it.
struct AcdsSchemaRecord {
    SchemaRecordFlags Flags = SchemaRecordFlags::None;
    std::int32_t Id = 0;
    std::string Name;
    std::uint32_t NameIndex = 0;
    std::uint32_t Type = 0;
    // Bytes of one stored value.
    std::uint32_t TypeSize = 0;
    std::uint32_t Unknown1 = 0;
    std::uint32_t Unknown2 = 0;
    std::vector<std::vector<std::uint8_t>> Values;

    // Bytes per value by type code; code 14 takes its size from the file.
    static constexpr std::array<std::uint32_t, 16> TypeSizes{0, 0, 2, 1, 2, 4, 8, 1, 2, 4, 8, 4, 8, 0, 0, 0};
    // The size of a type code; a code above 15 is an ArgumentOutOfRangeException.
    static std::uint32_t SizeOfType(std::uint32_t type);

    std::string ToString() const;
};

// A record layout: built here (Properties) or read from a drawing (EmbeddedRecords).
struct AcdsSchema {
    std::uint32_t Index = 0;
    std::string Name;
    std::vector<AcdsSchemaProperty> Properties;
    std::vector<AcdsSchemaRecord> EmbeddedRecords;
    std::vector<std::uint64_t> Indices;

    std::string ToString() const;
};

// One value of a record. Only the identifier column (type 10) carries a handle and only a byte-block
// column (type 15) carries data.
struct AcdsRecordColumn {
    std::string Name;
    std::int16_t DataType = 0;
    std::uint64_t Handle = 0;
    SharedBytes Data;

    std::string ToString() const;
};

// One record of a schema: its values keyed by field name, in insertion order.
class AcdsRecord {
public:
    using ColumnMap = Vexutil::Collections::InsertionOrderedMap<std::string, AcdsRecordColumn>;

    std::uint32_t Index = 0;

    const ColumnMap& Columns() const { return columns_; }
    // A name already present is an ArgumentException.
    void AddColumn(AcdsRecordColumn column);
    const AcdsRecordColumn* FindColumn(const std::string& name) const { return columns_.Find(name); }

    std::string ToString() const;

private:
    ColumnMap columns_;
};

// The data storage of a drawing: its schemas and the records that follow them. Read from a DWG file,
// or built from the solids, regions and bodies that carry modeler data, for the ACDSDATA section.
class CadFileDataStorage {
public:
    static constexpr const char* AcDb3DSolid_ASM_Data = "AcDb3DSolid_ASM_Data";
    static constexpr const char* AcDbDsId = "AcDbDs::ID";
    static constexpr const char* AsmData = "ASM_Data";
    static constexpr const char* HandleAttribute = "AcDbDs::HandleAttribute";
    static constexpr const char* HandleAttributeSchemaName = "AcDbDs::HandleAttributeSchema";
    static constexpr const char* Indexable = "AcDs:Indexable";
    static constexpr const char* IndexedPropertySchemaName = "AcDbDs::IndexedPropertySchema";
    static constexpr const char* Legacy = "AcDbDs::Legacy";
    static constexpr const char* LegacySchemaName = "AcDbDs::LegacySchema";
    static constexpr const char* ThumbnailData = "Thumbnail_Data";
    static constexpr const char* ThumbnailSchema = "AcDb_Thumbnail_Schema";
    static constexpr const char* TreatedAsObjectData = "AcDbDs::TreatedAsObjectData";
    static constexpr const char* TreatedAsObjectDataSchemaName = "AcDbDs::TreatedAsObjectDataSchema";

    // Type codes of the values this program writes.
    static constexpr std::int16_t IdentifierType = 10;
    static constexpr std::int16_t ByteBlockType = 15;

    // An empty storage.
    CadFileDataStorage() = default;
    // The six fixed schemas and one record per geometry, in order, whose "ASM_Data" shares the
    // geometry's bytes (the geometry is kept alive by the record). A geometry without modeler data is
    // an ArgumentNullException.
    explicit CadFileDataStorage(const std::vector<std::shared_ptr<Entities::ModelerGeometry>>& geometries);

    std::vector<AcdsRecord> Records;
    std::vector<AcdsSchema> Schemes;
};

}  // namespace Draftel::DataStorage

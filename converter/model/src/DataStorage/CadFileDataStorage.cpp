/*
 * Builds the data section that carries the ACIS bytes of modeler geometries: a fixed set of
 * schemas, then one record for each geometry. The records refer to their schema by number, so the
 * schemas are set up first and their numbers must agree with the constant used for the records. An
 * empty list of geometries still gives the full set of schemas.
 */
#include "draftel/DataStorage/CadFileDataStorage.h"

#include "draftel/Entities/ModelerGeometry.h"
#include "draftel/Exceptions.h"

namespace Draftel::DataStorage {

namespace {

AcdsSchema fixedSchema(std::uint32_t index, const char* name, std::vector<AcdsSchemaProperty> properties) {
    AcdsSchema schema;
    schema.Index = index;
    schema.Name = name;
    schema.Properties = std::move(properties);
    return schema;
}

AcdsSchemaProperty flagProperty(const char* name, AcdsSchemaPropertyFlags flags = AcdsSchemaPropertyFlags::None) {
    return {name, 1, flags};
}

}  // namespace

// Type numbers index the size table directly, so the bound has to be checked before the lookup.
std::uint32_t AcdsSchemaRecord::SizeOfType(std::uint32_t type) {
    if (type >= TypeSizes.size()) {
        throw ArgumentOutOfRangeException("type", "Schema record type " + std::to_string(type) + " is above 15");
    }
    return TypeSizes[type];
}

std::string AcdsSchemaRecord::ToString() const { return std::to_string(Id) + " | " + Name; }

std::string AcdsSchema::ToString() const { return std::to_string(Index) + " : " + Name; }

std::string AcdsRecordColumn::ToString() const { return Name + " : " + std::to_string(DataType); }

void AcdsRecord::AddColumn(AcdsRecordColumn column) {
    // The name is copied first because the column is moved into the map; both the key and the
    // exception text need it afterwards.
    const std::string name = column.Name;
    if (!columns_.TryAdd(name, std::move(column))) {
        throw DuplicateKeyException(name);
    }
}

std::string AcdsRecord::ToString() const { return std::to_string(Index) + " : AcdsRecord"; }

CadFileDataStorage::CadFileDataStorage(const std::vector<std::shared_ptr<Entities::ModelerGeometry>>& geometries) {
    using Flags = AcdsSchemaPropertyFlags;
    // Each schema's index equals its position in Schemes, from 0 to 5. A schema inserted in
    // between would shift the later positions and part them from the indexes.
    Schemes.push_back(fixedSchema(0, ThumbnailSchema,
                                  {{AcDbDsId, IdentifierType, Flags::Unknown2},
                                   {ThumbnailData, ByteBlockType, Flags::None},
                                   flagProperty(TreatedAsObjectData, Flags::Unknown1)}));
    Schemes.push_back(fixedSchema(1, TreatedAsObjectDataSchemaName, {flagProperty(TreatedAsObjectData)}));
    Schemes.push_back(fixedSchema(2, LegacySchemaName, {flagProperty(Legacy)}));
    Schemes.push_back(fixedSchema(3, IndexedPropertySchemaName, {flagProperty(Indexable)}));
    Schemes.push_back(fixedSchema(4, HandleAttributeSchemaName, {flagProperty(HandleAttribute)}));
    Schemes.push_back(fixedSchema(5, AcDb3DSolid_ASM_Data,
                                  {{AcDbDsId, IdentifierType, Flags::Unknown2}, {AsmData, ByteBlockType, Flags::None}}));

    // Must stay the index of the AcDb3DSolid_ASM_Data schema above. The two columns added below
    // repeat that schema's properties in name, type and order.
    constexpr std::uint32_t asmSchema = 5;
    Records.reserve(geometries.size());
    for (const auto& geometry : geometries) {
        // A missing geometry and one without ACIS data are treated alike: the exception ends the
        // construction, so no partly filled storage reaches the caller.
        if (!geometry || !geometry->AcisData) throw ArgumentNullException("AcisData");
        AcdsRecord record;
        record.Index = asmSchema;
        // An identifier column carries its value, the handle, directly and has no bytes; the
        // byte-block column has the value 0 and carries the bytes.
        record.AddColumn({AcDbDsId, IdentifierType, geometry->Handle(), nullptr});
        // Shares the geometry's bytes: they are copied only when the section is written.
        record.AddColumn({AsmData, ByteBlockType, 0, SharedBytes(geometry, &*geometry->AcisData)});
        Records.push_back(std::move(record));
    }
}

}  // namespace Draftel::DataStorage

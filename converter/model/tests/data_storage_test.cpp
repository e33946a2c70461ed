/*
 * Checks how the geometry bytes held by entities become a data storage of schemas and records, and
 * how the pieces of such a storage answer lookups. The first tests build a storage straight from a
 * list of geometries; the last one goes through a CadDocument, which picks the geometries out of
 * model space itself. The tests between them need no document: they fill records, index entries
 * and data entries by hand and read them back. Order matters throughout, because records and
 * columns are checked by position.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "draftel/CadDocument.h"
#include "draftel/DataStorage/CadFileDataStorage.h"
#include "draftel/DataStorage/FileSegments.h"
#include "draftel/Entities/Line.h"
#include "draftel/Entities/ModelerGeometry.h"
#include "draftel/Exceptions.h"
#include "draftel/Tables/BlockRecord.h"

using namespace Draftel;
using namespace Draftel::DataStorage;

namespace {

// The handle is set by hand because these solids never enter a document that would give them one;
// the ID column is later compared with it.
std::shared_ptr<Entities::Solid3D> solidWith(std::uint64_t handle, std::vector<std::uint8_t> data) {
    auto solid = std::make_shared<Entities::Solid3D>();
    solid->SetHandle(handle);
    solid->AcisData = std::move(data);
    return solid;
}

struct ColumnShape {
    std::string Name;
    std::int16_t DataType;
};

// Keeps the order in which ForEach visits the columns, so that a test can check positions as well
// as names. The name comes from the column itself, not from the key it is stored under.
std::vector<ColumnShape> columnsOf(const AcdsRecord& record) {
    std::vector<ColumnShape> shape;
    record.Columns().ForEach([&](const std::string&, const AcdsRecordColumn& c) { shape.push_back({c.Name, c.DataType}); });
    return shape;
}

}  // namespace

TEST(DataStorageFromEntities, SixFixedSchemasThenOneRecordPerGeometryInOrder) {
    // The handles run downwards (0x2E1, then 0x176) and the sizes differ, so records sorted by
    // handle or mixed up between the solids would fail below.
    const auto first = solidWith(0x2E1, {1, 2, 3});
    const auto second = solidWith(0x176, std::vector<std::uint8_t>(1000, 7));
    const CadFileDataStorage storage({first, second});

    struct SchemaRow {
        std::uint32_t Index;
        std::string Name;
        std::vector<std::tuple<std::string, std::int32_t, std::int32_t>> Properties;
    };
    // Each property is given as name, type code and flags. The two properties of row 5 come back
    // as the two columns of every record, with the same names and type codes.
    const std::vector<SchemaRow> expected{
        {0, "AcDb_Thumbnail_Schema",
         {{"AcDbDs::ID", 10, 8}, {"Thumbnail_Data", 15, 0}, {"AcDbDs::TreatedAsObjectData", 1, 1}}},
        {1, "AcDbDs::TreatedAsObjectDataSchema", {{"AcDbDs::TreatedAsObjectData", 1, 0}}},
        {2, "AcDbDs::LegacySchema", {{"AcDbDs::Legacy", 1, 0}}},
        {3, "AcDbDs::IndexedPropertySchema", {{"AcDs:Indexable", 1, 0}}},
        {4, "AcDbDs::HandleAttributeSchema", {{"AcDbDs::HandleAttribute", 1, 0}}},
        {5, "AcDb3DSolid_ASM_Data", {{"AcDbDs::ID", 10, 8}, {"ASM_Data", 15, 0}}},
    };
    // Stops here on a wrong count, since the loop indexes both lists with the same i.
    ASSERT_EQ(storage.Schemes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const AcdsSchema& schema = storage.Schemes[i];
        SCOPED_TRACE(schema.ToString());
        EXPECT_EQ(schema.Index, expected[i].Index);
        EXPECT_EQ(schema.Name, expected[i].Name);
        EXPECT_TRUE(schema.EmbeddedRecords.empty());
        ASSERT_EQ(schema.Properties.size(), expected[i].Properties.size());
        for (std::size_t p = 0; p < schema.Properties.size(); ++p) {
            const auto& [name, type, flags] = expected[i].Properties[p];
            EXPECT_EQ(schema.Properties[p].Name, name);
            EXPECT_EQ(schema.Properties[p].Type, std::optional<std::int32_t>(type));
            EXPECT_EQ(static_cast<std::int32_t>(schema.Properties[p].PropertyFlags), flags);
        }
    }
    EXPECT_EQ(storage.Schemes[5].ToString(), "5 : AcDb3DSolid_ASM_Data");

    ASSERT_EQ(storage.Records.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const AcdsRecord& record = storage.Records[i];
        const auto& solid = i == 0 ? first : second;
        EXPECT_EQ(record.Index, 5u);
        const auto shape = columnsOf(record);
        ASSERT_EQ(shape.size(), 2u);
        EXPECT_EQ(shape[0].Name, "AcDbDs::ID");
        EXPECT_EQ(shape[0].DataType, 10);
        EXPECT_EQ(shape[1].Name, "ASM_Data");
        EXPECT_EQ(shape[1].DataType, 15);
        EXPECT_EQ(record.FindColumn("AcDbDs::ID")->Handle, solid->Handle());
        const AcdsRecordColumn* data = record.FindColumn("ASM_Data");
        ASSERT_TRUE(data->Data);
        // The record shares the solid's bytes rather than holding a copy.
        EXPECT_EQ(data->Data.get(), &*solid->AcisData);
        EXPECT_EQ(data->Data->size(), solid->AcisData->size());
    }
}

TEST(DataStorageFromEntities, EmptySequenceGivesSchemasOnlyAndMissingDataIsRefused) {
    // The six schemas do not depend on the geometries: an empty list still gives them all, with no
    // record beside them.
    const CadFileDataStorage empty(std::vector<std::shared_ptr<Entities::ModelerGeometry>>{});
    EXPECT_EQ(empty.Schemes.size(), 6u);
    EXPECT_TRUE(empty.Records.empty());

    // A region whose AcisData was never set makes the constructor throw. A document avoids this by
    // passing over geometries without bytes before it builds a storage.
    auto bare = std::make_shared<Entities::Region>();
    EXPECT_THROW(CadFileDataStorage({bare}), ArgumentNullException);
}

TEST(DataStorageRecords, ADuplicateColumnNameIsRefused) {
    AcdsRecord record;
    record.AddColumn({"AcDbDs::ID", 10, 5, nullptr});
    EXPECT_RAISES(ArgumentException, record.AddColumn({"AcDbDs::ID", 10, 6, nullptr}),
                  "An item with the same key has already been added. Key: AcDbDs::ID");
    // The refused column carried handle 6; reading 5 shows that the failed call left the first
    // column as it was.
    EXPECT_EQ(record.FindColumn("AcDbDs::ID")->Handle, 5u);
}

// Code 10 is the type of the ID columns, whose handle takes 8 bytes. Code 15 is the type of the
// byte columns, which hold 3 bytes for one solid above and 1000 for the other, so it has no fixed
// size and reports 0.
TEST(DataStorageTypeSizes, CodesUpTo15HaveASizeAndAboveIsOutOfRange) {
    EXPECT_EQ(AcdsSchemaRecord::SizeOfType(10), 8u);
    EXPECT_EQ(AcdsSchemaRecord::SizeOfType(3), 1u);
    EXPECT_EQ(AcdsSchemaRecord::SizeOfType(15), 0u);
    EXPECT_THROW(AcdsSchemaRecord::SizeOfType(16), ArgumentOutOfRangeException);
}

TEST(DataStorageSegments, SelectionsKeepFileOrder) {
    DataIndexSegment index;
    // The lookup compares the middle number, while SchemaIndex is the first one: asking for 7
    // finds the entries 1, 3 and 4 and passes over 2, whose middle number is 3.
    index.Entries = {{1, 7, 0}, {2, 3, 16}, {3, 7, 32}, {4, 7, 48}};
    const auto seven = index.GetEntriesBySchemaIndex(7);
    ASSERT_EQ(seven.size(), 3u);
    EXPECT_EQ(seven[0].SchemaIndex, 1u);
    EXPECT_EQ(seven[1].SchemaIndex, 3u);
    EXPECT_EQ(seven[2].SchemaIndex, 4u);
    EXPECT_TRUE(index.GetEntriesBySchemaIndex(9).empty());

    SchemaIndex schemas;
    // Repeated numbers fold into one even when another stands between them: 4, 4, 6, 4 gives 4, 6.
    for (const std::uint32_t segment : {4u, 4u, 6u, 4u}) schemas.SchemaPointers.push_back({0, segment, 0});
    EXPECT_EQ(schemas.GetSchemaIndexes(), (std::vector<std::uint32_t>{4, 6}));
}

TEST(DataStorageSegments, GetDataPrefersInlineThenJoinsBlobPagesInOrder) {
    DataField::DataEntry inlineEntry;
    inlineEntry.Data = std::vector<std::uint8_t>{9, 8};
    EXPECT_EQ(inlineEntry.GetData(), (std::vector<std::uint8_t>{9, 8}));

    DataField::DataEntry paged;
    // The blob reference is absent until it is created, and the pages go into it.
    paged.BlobReference.emplace();
    for (const auto& page : std::vector<std::vector<std::uint8_t>>{{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12}}) {
        Blob01 blob;
        blob.Data = page;
        paged.BlobReference->Blobs.push_back(blob);
    }
    // The last page is shorter than the others, so the result has 5 + 5 + 2 = 12 bytes: a page
    // adds just what it holds, with no padding.
    EXPECT_EQ(paged.GetData(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));

    // With neither inline bytes nor a blob reference the result is absent, which a caller can tell
    // from data of length zero.
    EXPECT_FALSE(DataField::DataEntry{}.GetData());
}

TEST(DocumentDataStorage, TakesOnlyGeometriesWithBytesInMapOrder) {
    CadDocument document;
    // A document without usable geometry gives a null pointer, not a storage that holds only
    // schemas.
    EXPECT_EQ(document.CreateDataStorage(), nullptr);

    auto empty = std::make_shared<Entities::Solid3D>();
    empty->AcisData = std::vector<std::uint8_t>{};
    auto withData = std::make_shared<Entities::Region>();
    withData->AcisData = std::vector<std::uint8_t>{1, 2};
    auto alsoWithData = std::make_shared<Entities::CadBody>();
    alsoWithData->AcisData = std::vector<std::uint8_t>{3};
    auto& entities = document.ModelSpace()->Entities();
    entities.Add(std::make_shared<Entities::Line>());
    entities.Add(empty);
    // Still null: the line is no geometry of this sort, and the solid has a byte vector but
    // nothing in it.
    EXPECT_EQ(document.CreateDataStorage(), nullptr);

    entities.Add(withData);
    entities.Add(alsoWithData);
    const auto storage = document.CreateDataStorage();
    ASSERT_TRUE(storage);
    ASSERT_EQ(storage->Records.size(), 2u);
    EXPECT_EQ(storage->Records[0].FindColumn("AcDbDs::ID")->Handle, withData->Handle());
    EXPECT_EQ(storage->Records[1].FindColumn("AcDbDs::ID")->Handle, alsoWithData->Handle());
}

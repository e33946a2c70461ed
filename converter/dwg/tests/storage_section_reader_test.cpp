/*
 * Checks both data-storage readers on a small section made by SectionBuilder. read() runs the
 * record reader, whose result lands in the builder, while walk() runs the segment walk and returns
 * its own storage. Each fills a separate list of notices. Most damage is done by overwriting a
 * 32-bit field at an offset looked up by name in the section builder's `At`, after Build() has
 * made the bytes. One test leaves both readers out and gives ready-made records to the document
 * builder, to see which geometry gets which bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AcdsSectionBuilder.h"
#include "draftel/CadDocument.h"
#include "draftel/Entities/ModelerGeometry.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/dwg/builders/DwgDocumentBuilder.h"
#include "draftel/dwg/datastorage/DwgPrototype1bReader.h"
#include "draftel/dwg/datastorage/DwgPrototype1bReader_obsolete.h"
#include "draftel/io/TextEncoding.h"

namespace acdsreading {

using namespace Draftel;
using namespace Draftel::IO;
using namespace Draftel::IO::DWG;
using namespace Draftel::IO::DWG::DwgStreamReaders;
using Draftel::DataStorage::AcdsRecord;
using Draftel::DataStorage::CadFileDataStorage;
using acds::Bytes;

// Cause is the text of the exception behind a notice, and empty if there was none. It is kept
// apart from Message because reader failures share one fixed message and differ only in the cause.
struct AcdsNotice {
    NotificationType Type;
    std::string Message;
    std::string Cause;
};

// The null check has to come first, as rethrowing a null exception_ptr is undefined. Only
// exceptions derived from std::exception are turned into text; others pass on to the caller.
std::string acdsCauseOf(const std::exception_ptr& error) {
    if (!error) return "";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
}

Bytes acdsBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Writes the lowest byte first, so 0x10000000 is stored as 00 00 00 10. Four bytes are replaced
// without a bounds check: `at` + 3 must lie inside `bytes`.
void acdsPut32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Both readers of the data-storage section over one set of bytes, with a builder of their own.
class DataStorageReading : public ::testing::Test {
protected:
    DataStorageReading() : document(false) { document.Header = std::make_shared<CadHeader>(ACadVersion::AC1027); }

    // Each call makes a new builder, so builder->DataStorage belongs to the last section read. The
    // notices are not reset: a test that reads more than once has to clear them itself.
    void read(const Bytes& section, bool failsafe = true) {
        DwgReaderConfiguration configuration;
        configuration.Failsafe = failsafe;
        builder = std::make_unique<DwgDocumentBuilder>(ACadVersion::AC1027, document, configuration);
        DwgPrototype1bReader reader(ACadVersion::AC1027, section, Vexutil::Text::TextEncoding::Windows1252(), *builder);
        reader.OnNotification.Subscribe(this, [this](const void*, const NotificationEventArgs& args) {
            notices.push_back({args.NotificationType(), args.Message(), acdsCauseOf(args.Exception())});
        });
        reader.Read();
    }

    // Leaves the builder alone and collects in walkNotices. With `failsafe` set, a failure becomes
    // a notice and what was read so far is still returned.
    std::shared_ptr<Prototype1b::DataStorage> walk(const Bytes& section, bool failsafe = true) {
        DwgPrototype1bReader_obsolete walker(ACadVersion::AC1027, section, failsafe,
                                             std::make_shared<Prototype1b::DataStorage>());
        walker.OnNotification.Subscribe(this, [this](const void*, const NotificationEventArgs& args) {
            walkNotices.push_back({args.NotificationType(), args.Message(), acdsCauseOf(args.Exception())});
        });
        return walker.Read();
    }

    // Needs a successful read() before it, because it goes through builder->DataStorage unchecked.
    // The pointer leads into the builder's records and ends with the next read(). Gives null if no
    // record has this ID.
    const AcdsRecord* recordOf(std::uint64_t handle) const {
        for (const auto& record : builder->DataStorage->Records) {
            const auto* id = record.FindColumn("AcDbDs::ID");
            if (id && id->Handle == handle) return &record;
        }
        return nullptr;
    }

    CadDocument document;
    std::unique_ptr<DwgDocumentBuilder> builder;
    std::vector<AcdsNotice> notices;
    std::vector<AcdsNotice> walkNotices;
    acds::SectionBuilder section;
};

TEST_F(DataStorageReading, SchemasAndRecordsOfAHandMadeSection) {
    read(section.Build());
    for (const auto& notice : notices) ADD_FAILURE() << notice.Message << ": " << notice.Cause;
    ASSERT_TRUE(builder->DataStorage);
    const CadFileDataStorage& storage = *builder->DataStorage;

    // Schemas in pointer order, named by their own number, their fields by the segment's name table.
    ASSERT_EQ(storage.Schemes.size(), 2u);
    // The underscore is there because `asm` is a C++ keyword. This schema comes first although its
    // number is 1.
    const auto& asm_ = storage.Schemes[0];
    EXPECT_EQ(asm_.ToString(), "1 : AcDb3DSolid_ASM_Data");
    EXPECT_EQ(asm_.Indices, (std::vector<std::uint64_t>{0x55}));
    ASSERT_EQ(asm_.EmbeddedRecords.size(), 3u);
    struct Field {
        std::string Name;
        std::uint32_t Type, TypeSize;
        std::size_t Values;
    };
    // A field without a type, such as the legacy one, is expected with type 0 here, whereas the
    // segment walk leaves its type unset.
    const std::vector<Field> fields{{"AcDbDs::ID", 10, 8, 0}, {"ASM_Data", 15, 0, 0}, {"AcDbDs::Legacy", 0, 0, 0}};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto& record = asm_.EmbeddedRecords[i];
        EXPECT_EQ(record.Name, fields[i].Name);
        EXPECT_EQ(record.Type, fields[i].Type);
        EXPECT_EQ(record.TypeSize, fields[i].TypeSize);
        EXPECT_EQ(record.Values.size(), fields[i].Values);
    }
    EXPECT_EQ(storage.Schemes[1].ToString(), "0 : AcDb_Thumbnail_Schema");
    ASSERT_EQ(storage.Schemes[1].EmbeddedRecords.size(), 1u);
    EXPECT_EQ(storage.Schemes[1].EmbeddedRecords[0].Values, (std::vector<Bytes>{{0, 1, 2, 3, 4, 5, 6, 7}}));

    // The data-index entry of segment 0 gives no record; the paged value is its pages in order.
    ASSERT_EQ(storage.Records.size(), 2u);
    const AcdsRecord* inlined = recordOf(acds::SectionBuilder::InlineHandle);
    const AcdsRecord* paged = recordOf(acds::SectionBuilder::PagedHandle);
    ASSERT_TRUE(inlined && paged);
    EXPECT_EQ(inlined->Index, 1u);
    EXPECT_EQ(*inlined->FindColumn("ASM_Data")->Data, acdsBytes("body1"));
    // The value is spread over two blob pages, "paged" and " body2!", and must come back as one
    // run of bytes without a gap or page header.
    EXPECT_EQ(*paged->FindColumn("ASM_Data")->Data, acdsBytes("paged body2!"));
    EXPECT_EQ(paged->FindColumn("ASM_Data")->DataType, 15);
    // The column is there but holds no bytes, so code that finds a column must still look at Data
    // before using it.
    EXPECT_EQ(paged->FindColumn("AcDbDs::Legacy")->Data, nullptr);
}

TEST_F(DataStorageReading, TheBuilderGivesEachNamedGeometryItsBytes) {
    // A full document of its own, as this test needs a model space and a layer table to look
    // handles up in.
    CadDocument drawing;
    auto solid = std::make_shared<Entities::Solid3D>();
    solid->AcisData = acdsBytes("from the object record");
    auto region = std::make_shared<Entities::Region>();
    // The entities join the document before their handles are used as keys in the records below.
    drawing.ModelSpace()->Entities().Add(solid);
    drawing.ModelSpace()->Entities().Add(region);

    DwgDocumentBuilder drawingBuilder(ACadVersion::AC1032, drawing, DwgReaderConfiguration{});
    drawingBuilder.OnNotification.Subscribe(this, [this](const void*, const NotificationEventArgs& args) {
        notices.push_back({args.NotificationType(), args.Message(), ""});
    });
    // Makes a record as the reader would leave it: an ID column that carries only the handle, and
    // a data column that carries only the bytes.
    const auto stored = [](std::uint64_t handle, const std::string& text) {
        AcdsRecord record;
        record.AddColumn({"AcDbDs::ID", 10, handle, nullptr});
        record.AddColumn({"ASM_Data", 15, 0, std::make_shared<const Bytes>(text.begin(), text.end())});
        return record;
    };
    drawingBuilder.DataStorage = std::make_shared<CadFileDataStorage>();
    auto& records = drawingBuilder.DataStorage->Records;
    records.push_back(stored(solid->Handle(), "solid body"));
    records.push_back(stored(0xFFFF, "nobody's"));
    // The layer table is no modeler geometry.
    records.push_back(stored(drawing.Layers()->Handle(), "a layer's"));
    // Has the region's ID but no modeler data. It must neither change the region nor cause a
    // notice; the region's real record follows it.
    AcdsRecord thumbnail;
    thumbnail.AddColumn({"AcDbDs::ID", 10, region->Handle(), nullptr});
    records.push_back(thumbnail);
    records.push_back(stored(region->Handle(), "region body"));

    drawingBuilder.BuildDataStorage();
    // The stored body replaces the bytes the solid already had from its object record.
    EXPECT_EQ(solid->AcisData, acdsBytes("solid body"));
    EXPECT_EQ(region->AcisData, acdsBytes("region body"));
    // One warning for the unknown handle 0xFFFF, which is 65535, and one for the layer table. That
    // handle does exist, but an object of another kind is reported in the same words as a missing
    // one.
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].Type, NotificationType::Warning);
    EXPECT_EQ(notices[0].Message, "ModelerGeometry with handle 65535 not found in the document");
    EXPECT_EQ(notices[1].Message,
              "ModelerGeometry with handle " + std::to_string(drawing.Layers()->Handle()) + " not found in the document");
}

// Each damage costs the section only: one notification and no data storage.
TEST_F(DataStorageReading, DamagedSectionsFailOnlyThemselves) {
    // Damage gets the section builder along with the bytes, so that it can look up where a field
    // lies. Cause is only searched for inside the real text, which may say more.
    struct Case {
        std::string Name;
        std::function<void(Bytes&, acds::SectionBuilder&)> Damage;
        NotificationType Type;
        std::string Cause;  // a part of the failure's message
    };
    const std::string failed = DwgPrototype1bReader::FailureMessage;
    // The counts are far too large for the section, and the checks look for the reader's own words
    // on them, such as 2147483647 for 0x7FFFFFFF. So the reader has to refuse a count itself
    // instead of failing to allocate. Two cases expect a warning: a type code above 15 and object
    // data that points back behind bytes already read. The rest expect an error.
    const std::vector<Case> cases{
        {"cut inside the file header", [](Bytes& b, auto&) { b.erase(b.begin() + 40, b.end()); }, NotificationType::Error, "runs past its end"},
        {"cut inside a blob page", [](Bytes& b, auto&) { b.erase(b.end() - 68, b.end()); }, NotificationType::Error,
         "runs past its end"},
        {"type code 16", [](Bytes& b, auto& s) { acdsPut32(b, s.At["idType"], 16); }, NotificationType::Warning,
         "schema record type 16 is above 15"},
        {"object data behind the data headers", [](Bytes& b, auto& s) { acdsPut32(b, s.At["_data_"] + 36, 1); },
         NotificationType::Warning, "lies behind the bytes already read"},
        {"huge segment count", [](Bytes& b, auto& s) { acdsPut32(b, s.At["segmentCount"], 0x7FFFFFFF); },
         NotificationType::Error, "segment index count 2147483647 needs more than"},
        {"huge schema pointer count", [](Bytes& b, auto& s) { acdsPut32(b, s.At["schemaPointerCount"], 0x40000000); },
         NotificationType::Error, "schema pointer count"},
        {"huge name count", [](Bytes& b, auto& s) { acdsPut32(b, s.At["propertyNames"], 0xFFFFFFFF); },
         NotificationType::Error, "property name count"},
        {"huge data index count", [](Bytes& b, auto& s) { acdsPut32(b, s.At["dataIndexCount"], 0x7FFFFFF0); },
         NotificationType::Error, "data index entry count"},
        {"huge blob page count", [](Bytes& b, auto& s) { acdsPut32(b, s.At["pageCount"], 0xFFFFFFFF); },
         NotificationType::Error, "blob page pointer count"},
        {"blob page larger than the section", [](Bytes& b, auto& s) { acdsPut32(b, s.At["pageSize6"], 0x7FFFFFFF); },
         NotificationType::Error, "claim more bytes than the section"},
        {"missing schema segment", [](Bytes& b, auto& s) { acdsPut32(b, s.At["schemaIndexSegment"], 99); },
         NotificationType::Error, "segment 99 has no entry in the segment index"},
        {"segment index beyond the section", [](Bytes& b, auto& s) { acdsPut32(b, s.At["segmentIndexOffset"], 0x10000000); },
         NotificationType::Error, "lies outside its"},
        {"modeler value with neither data nor pages",
         [](Bytes& b, auto& s) { acdsPut32(b, s.At["inlineSize"], 0xFFFFFFFE); }, NotificationType::Error,
         "is neither stored inline nor in blob pages"},
        {"blob page naming the data segment's neighbour beyond the directory",
         [](Bytes& b, auto& s) { acdsPut32(b, s.At["firstPageSegment"], 12); }, NotificationType::Error,
         "segment 12 has no entry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new section for each case, so that the damage of one does not carry over into the
        // next.
        acds::SectionBuilder made;
        Bytes bytes = made.Build();
        c.Damage(bytes, made);
        notices.clear();
        read(bytes);
        EXPECT_FALSE(builder->DataStorage);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].Type, c.Type);
        // Errors carry the reader's fixed message. For warnings only the cause is compared.
        if (c.Type == NotificationType::Error) {
            EXPECT_EQ(notices[0].Message, failed);
        }
        EXPECT_NE(notices[0].Cause.find(c.Cause), std::string::npos) << notices[0].Cause;
        // The walk over the same bytes stays inside them too, whatever it makes of them.
        walkNotices.clear();
        walk(bytes);
        // At most one, not exactly one: the walk accepts some of this damage. The impossible
        // inline size, for one, gives no notice, as the last test shows.
        EXPECT_LE(walkNotices.size(), 1u);
    }
}

TEST_F(DataStorageReading, WithoutFailsafeTheFailureReachesTheCaller) {
    Bytes bytes = section.Build();
    // 200 bytes keep the file header of 0x80 = 128 bytes whole, so the data runs out after it.
    // Both readers must let the exception through instead of turning it into a notice.
    bytes.resize(200);
    EXPECT_THROW(read(bytes, false), EndOfStreamException);
    EXPECT_THROW(walk(bytes, false), EndOfStreamException);
    EXPECT_TRUE(notices.empty());
}

TEST_F(DataStorageReading, TheSegmentWalkKeepsEverySegmentByKind) {
    const auto storage = walk(section.Build());
    for (const auto& notice : walkNotices) ADD_FAILURE() << notice.Message << ": " << notice.Cause;
    EXPECT_EQ(storage->FileHeader.FileHeaderSize, 0x80);
    // Segments 0 to 7; the blob pages below are segments 6 and 7.
    EXPECT_EQ(storage->IndexPointers.SegmentIndex.Pointers.size(), 8u);
    // The names come in the order of the schema index, which here differs from the order in the
    // schema segment, where the solid's schema is first.
    EXPECT_EQ(storage->IndexPointers.SchemaIndex.SchemaNames,
              (std::vector<std::string>{"AcDb_Thumbnail_Schema", "AcDb3DSolid_ASM_Data"}));
    ASSERT_EQ(storage->SchemaFields.size(), 1u);
    const auto& schemas = storage->SchemaFields[0].Values;
    ASSERT_EQ(schemas.size(), 2u);
    EXPECT_EQ(schemas[0].Name, "AcDb3DSolid_ASM_Data");
    ASSERT_EQ(schemas[0].Properties.size(), 3u);
    EXPECT_EQ(schemas[0].Properties[1].Name, "ASM_Data");
    EXPECT_FALSE(schemas[0].Properties[2].Type.has_value());
    EXPECT_EQ(storage->SchemaFields[0].SchemaUnknownProperties.size(), 1u);

    ASSERT_EQ(storage->DataFields.size(), 1u);
    const auto& entries = storage->DataFields[0].Entries;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Header.Handle, acds::SectionBuilder::InlineHandle);
    EXPECT_EQ(entries[0].Value.Data, acdsBytes("body1"));
    // The walk leaves a paged value as a list of segment references and keeps the pages as
    // separate blobs. Joining them is what the record reader does.
    ASSERT_TRUE(entries[1].Value.BlobReference);
    EXPECT_EQ(entries[1].Value.BlobReference->SegmentPointers,
              (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{6, 0}, {7, 0}}));
    ASSERT_EQ(storage->Blobs.size(), 2u);
    EXPECT_EQ(storage->Blobs[1].Data, acdsBytes(" body2!"));
    ASSERT_TRUE(storage->SchemaSearch);
    EXPECT_TRUE(storage->SchemaSearch->Entries.empty());
}

TEST_F(DataStorageReading, AnUnknownSegmentEndsTheWalkButNotTheRecords) {
    Bytes bytes = section.Build();
    // The search segment (number 4) renamed.
    std::memcpy(&bytes[section.At["search"] + 2], "zzzzzz", 6);
    read(bytes);
    const auto storage = walk(bytes);
    ASSERT_TRUE(builder->DataStorage);
    // The record reader gets both records without the search segment; only the walk, which visits
    // each kind, stops at the unknown name.
    EXPECT_EQ(builder->DataStorage->Records.size(), 2u);
    ASSERT_EQ(walkNotices.size(), 1u);
    EXPECT_EQ(walkNotices[0].Type, NotificationType::Error);
    EXPECT_EQ(walkNotices[0].Message, "An error occurred while reading the Prototype1b");
    EXPECT_EQ(walkNotices[0].Cause, "Unknown segment type \"zzzzzz\"");
    // What was read before the failure stays.
    EXPECT_EQ(storage->IndexPointers.SegmentIndex.Pointers.size(), 8u);
    EXPECT_EQ(storage->IndexPointers.SchemaIndex.SchemaNames.size(), 2u);
}

TEST_F(DataStorageReading, TheWalkTakesASegmentNamedTwiceInTheDirectoryOnce) {
    Bytes bytes = section.Build();
    const std::size_t directory = section.At["directory"];
    // Directory entries are 12 bytes long. Entry 5 is copied from offset 60 to offset 96, the
    // first place behind the eight entries 0 to 7.
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(directory + 12 * 5), 12,
                bytes.begin() + static_cast<std::ptrdiff_t>(directory + 12 * 8));
    // Without the raised count the copy would not be part of the directory, and the test would
    // prove nothing.
    acdsPut32(bytes, section.At["segmentCount"], 9);
    const auto storage = walk(bytes);
    EXPECT_TRUE(walkNotices.empty());
    EXPECT_EQ(storage->IndexPointers.SegmentIndex.Pointers.size(), 9u);
    // The directory keeps both entries, but the segment they share is walked once, so its data
    // does not appear twice.
    EXPECT_EQ(storage->DataFields.size(), 1u);
}

TEST_F(DataStorageReading, AValueThatNeitherFitsNorIsPagedHasNoBytesInTheWalk) {
    Bytes bytes = section.Build();
    // The size is far beyond the segment and does not mark a paged value either. The record reader
    // reports an error for the same bytes; the walk goes on with a size of 0 and no data.
    acdsPut32(bytes, section.At["inlineSize"], 0xFFFFFFFE);
    const auto storage = walk(bytes);
    EXPECT_TRUE(walkNotices.empty());
    ASSERT_EQ(storage->DataFields.size(), 1u);
    EXPECT_EQ(storage->DataFields[0].Entries[0].Value.DataSize, 0u);
    EXPECT_FALSE(storage->DataFields[0].Entries[0].Value.Data);
}

}  // namespace acdsreading

/*
 * Checks the ACDSDATA section of a DXF file, which holds the ACIS bodies of solids from AC1027 on.
 * The first two tests write a whole document with write, parse the text into pairs of group code
 * and value, and look at the section order and content. The last one drives the section writer
 * directly with a storage filled by hand, so schemas that did not come from the document can be
 * tried. Comparing parsed pairs keeps the tests independent of line endings and of the padding
 * around group codes.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "DxfSectionFixture.h"
#include "draftel/DataStorage/CadFileDataStorage.h"
#include "draftel/Entities/ModelerGeometry.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/dxf/DxfAcdsDataSectionWriter.h"
#include "draftel/dxf/DxfWriter.h"

namespace acdsdata {

using namespace Draftel;
using Pair = std::pair<int, std::string>;

// Reads two lines at a time, the group code and then its value. A code without a value at the end
// is dropped, and a code that is not a number makes std::stoi throw, which fails the test.
std::vector<Pair> pairsOf(const std::string& text) {
    std::vector<Pair> pairs;
    std::istringstream in(text);
    std::string code;
    std::string value;
    const auto trim = [](std::string s) {
        while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
        // Trailing blanks are gone by now, so a line of blanks is already empty here and the npos
        // from the search erases nothing. Values lose their outer spaces too, so the tests cannot
        // see those.
        s.erase(0, s.find_first_not_of(' '));
        return s;
    };
    while (std::getline(in, code) && std::getline(in, value)) pairs.emplace_back(std::stoi(trim(code)), trim(value));
    return pairs;
}

// The pairs of the named section, without its framing.
std::vector<Pair> sectionOf(const std::vector<Pair>& pairs, const std::string& name) {
    // Written as i + 1 < size, because size() - 1 would wrap around to a huge number for an empty
    // list.
    for (std::size_t i = 0; i + 1 < pairs.size(); ++i) {
        if (pairs[i] == Pair{0, "SECTION"} && pairs[i + 1] == Pair{2, name}) {
            std::vector<Pair> body;
            for (std::size_t j = i + 2; j < pairs.size() && pairs[j] != Pair{0, "ENDSEC"}; ++j) body.push_back(pairs[j]);
            return body;
        }
    }
    // A missing section and an empty one give the same result, so use sectionNames to test for
    // presence.
    return {};
}

std::vector<std::string> sectionNames(const std::vector<Pair>& pairs) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i + 1 < pairs.size(); ++i) {
        if (pairs[i] == Pair{0, "SECTION"}) names.push_back(pairs[i + 1].second);
    }
    return names;
}

struct Written {
    std::vector<Pair> Pairs;
    std::vector<std::pair<NotificationType, std::string>> Notices;
};

// Collects the output in memory and parses it once the writer has returned. The handler holds a
// reference to the local result, which is sound because it is called while Write runs.
Written write(CadDocument& document, const IO::DxfWriterConfiguration& configuration = {}) {
    auto stream = std::make_shared<std::ostringstream>();
    Written written;
    IO::DxfWriter::Write(stream, document, false, &configuration, [&written](const void*, const NotificationEventArgs& args) {
        written.Notices.emplace_back(args.NotificationType(), args.Message());
    });
    written.Pairs = pairsOf(stream->str());
    return written;
}

std::shared_ptr<Entities::Solid3D> addSolid(CadDocument& document, std::vector<std::uint8_t> data) {
    auto solid = std::make_shared<Entities::Solid3D>();
    // An empty vector is assigned as well, so a solid can have a body of zero bytes, as the empty
    // body case needs.
    solid->AcisData = std::move(data);
    document.ModelSpace()->Entities().Add(solid);
    return solid;
}

// Upper case with the high half of the byte first, so 0xAB gives AB, the form in which the 310
// lines are compared.
std::string hexOf(const std::vector<std::uint8_t>& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string hex;
    for (const auto b : bytes) {
        hex.push_back(digits[b >> 4]);
        hex.push_back(digits[b & 15]);
    }
    return hex;
}

// Upper-case hexadecimal without prefix or leading zeros, as handles stand in the file: 255
// becomes FF.
std::string handleOf(const CadObject& object) {
    std::ostringstream out;
    out << std::uppercase << std::hex << object.Handle();
    return out.str();
}

TEST(DxfAcdsDataSection, FollowsObjectsWithTheFixedSchemasAndOneRecordPerSolid) {
    CadDocument document;
    document.Header->SetVersion(ACadVersion::AC1027);
    std::vector<std::uint8_t> body(1000);
    // The factor 7 is odd, so the low byte runs through 256 different values before it repeats,
    // and a chunk that is lost or swapped changes the text.
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<std::uint8_t>(i * 7);
    const auto first = addSolid(document, body);
    const auto second = addSolid(document, {0xAB, 0xCD});

    const Written written = write(document);
    EXPECT_EQ(sectionNames(written.Pairs),
              (std::vector<std::string>{"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS", "ACDSDATA"}));
    const std::vector<Pair> section = sectionOf(written.Pairs, "ACDSDATA");

    std::vector<Pair> expected{{70, "2"}, {71, "8"}};
    // Appends one schema to the expected pairs. The section is compared as a whole, so order
    // matters and an extra pair fails the test as much as a missing one.
    const auto schema = [&](const char* index, const char* name, std::vector<std::vector<Pair>> properties) {
        expected.insert(expected.end(), {{0, "ACDSSCHEMA"}, {90, index}, {1, name}});
        for (const auto& property : properties) expected.insert(expected.end(), property.begin(), property.end());
    };
    // Schemas 0 to 4 are expected although no record here refers to them. The records of the
    // solids name schema 5 in their group 90, so the index there and in the last schema call must
    // stay the same.
    schema("0", "AcDb_Thumbnail_Schema",
           {{{2, "AcDbDs::ID"}, {280, "10"}, {91, "8"}},
            {{2, "Thumbnail_Data"}, {280, "15"}, {91, "0"}},
            {{2, "AcDbDs::TreatedAsObjectData"}, {280, "1"}, {91, "1"}}});
    schema("1", "AcDbDs::TreatedAsObjectDataSchema", {{{2, "AcDbDs::TreatedAsObjectData"}, {280, "1"}, {91, "0"}}});
    schema("2", "AcDbDs::LegacySchema", {{{2, "AcDbDs::Legacy"}, {280, "1"}, {91, "0"}}});
    schema("3", "AcDbDs::IndexedPropertySchema", {{{2, "AcDs:Indexable"}, {280, "1"}, {91, "0"}}});
    schema("4", "AcDbDs::HandleAttributeSchema", {{{2, "AcDbDs::HandleAttribute"}, {280, "1"}, {91, "0"}}});
    schema("5", "AcDb3DSolid_ASM_Data", {{{2, "AcDbDs::ID"}, {280, "10"}, {91, "8"}}, {{2, "ASM_Data"}, {280, "15"}, {91, "0"}}});
    for (const auto& solid : {first, second}) {
        expected.insert(expected.end(), {{0, "ACDSRECORD"}, {90, "5"}, {2, "AcDbDs::ID"}, {280, "10"}, {320, handleOf(*solid)},
                                         {2, "ASM_Data"}, {280, "15"}, {94, std::to_string(solid->AcisData->size())}});
        // The bytes in chunk lines of at most 127 bytes.
        const std::string hex = hexOf(*solid->AcisData);
        // 254 hex digits are 127 bytes. The body of 1000 bytes takes seven full lines and one of
        // 111 bytes, and the two-byte body a single line, ABCD.
        for (std::size_t at = 0; at < hex.size(); at += 254) expected.emplace_back(310, hex.substr(at, 254));
    }
    EXPECT_EQ(section, expected);
}

TEST(DxfAcdsDataSection, OnlyFromR2013OnWithTheOptionOnAndSomeData) {
    struct Case {
        std::string Name;
        ACadVersion Version;
        bool WriteAcisData;
        std::vector<std::uint8_t> Data;
        bool Expected;
    };
    // The first two rows meet the conditions for the section, and each later row breaks just one:
    // the version, the option or the data. That way a failure names the condition that is no
    // longer respected.
    const std::vector<Case> cases{
        {"R2013", ACadVersion::AC1027, true, {1, 2, 3}, true},
        {"R2018", ACadVersion::AC1032, true, {1, 2, 3}, true},
        {"R2010 keeps the body in its record", ACadVersion::AC1024, true, {'7', '0', '0', '\n'}, false},
        {"option off", ACadVersion::AC1027, false, {1, 2, 3}, false},
        {"empty body", ACadVersion::AC1032, true, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        CadDocument document;
        document.Header->SetVersion(c.Version);
        addSolid(document, c.Data);
        IO::DxfWriterConfiguration configuration;
        configuration.WriteACISData = c.WriteAcisData;
        const Written written = write(document, configuration);
        const auto names = sectionNames(written.Pairs);
        EXPECT_EQ(std::find(names.begin(), names.end(), "ACDSDATA") != names.end(), c.Expected);
    }
}

TEST(DxfAcdsDataSection, StoredFieldDefinitionsAreLeftOutWithANotice) {
    DxfTesting::SectionFixture fixture(ACadVersion::AC1032);
    DataStorage::CadFileDataStorage storage;
    DataStorage::AcdsSchema read;
    // Unlike the fixed set, where this schema name has index 2, the storage gives it 3. The
    // expected output keeps 3 in both the schema and the record, so the link between them holds.
    read.Index = 3;
    read.Name = "AcDbDs::LegacySchema";
    read.EmbeddedRecords.resize(2);
    storage.Schemes.push_back(read);
    DataStorage::AcdsRecord record;
    record.Index = 3;
    // The column has no data, so only its name and type are expected, with no handle or length
    // pair after them.
    record.AddColumn({"AcDbDs::Legacy", 1, 0, nullptr});
    storage.Records.push_back(record);

    IO::DXF::DxfAcdsDataSectionWriter section(fixture.writer, fixture.document, fixture.holder, fixture.configuration, storage);
    std::vector<std::string> notices;
    // Subscribed before Write, since the notice is raised while the section is being written.
    section.OnNotification.Subscribe(&notices, [&notices](const void*, const NotificationEventArgs& args) {
        notices.push_back(args.Message());
    });
    section.Write();
    // This output includes the section framing, because the section writer adds it itself. The
    // fixed schemas do not appear: a storage that already has content is written with its own
    // schemas only.
    EXPECT_EQ(pairsOf(fixture.Text()),
              (std::vector<Pair>{{0, "SECTION"}, {2, "ACDSDATA"}, {70, "2"}, {71, "8"}, {0, "ACDSSCHEMA"}, {90, "3"},
                                 {1, "AcDbDs::LegacySchema"}, {0, "ACDSRECORD"}, {90, "3"}, {2, "AcDbDs::Legacy"},
                                 {280, "1"}, {0, "ENDSEC"}}));
    EXPECT_EQ(notices, (std::vector<std::string>{
                           "Schema AcDbDs::LegacySchema of the data storage is written without its 2 stored field definitions"}));
}

}  // namespace acdsdata

/*
 * Checks the parts that DXF records have in common: entity and object groups, extended data, long
 * text, cell values, attribute tails, and the rule that a record is written whole or left out.
 * Each test calls one method of the fixture's section writer and compares the text it produced.
 * Text() hands over what was written since its previous call, so a test can check several steps in
 * turn. Lines under test are added to a block record first, because the space flag and the owner
 * handle come from there. Notices and queued objects are collected in the fixture and checked
 * beside the text.
 */
#include <gtest/gtest.h>

#include <functional>

#include "DxfSectionFixture.h"
#include "draftel/Entities/AttributeBase.h"
#include "draftel/Entities/Line.h"
#include "draftel/Entities/Seqend.h"
#include "draftel/Exceptions.h"
#include "draftel/Objects/CadDictionary.h"
#include "draftel/Tables/AppId.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/Tables/Collections/DimensionStylesTable.h"
#include "draftel/Tables/Collections/LayersTable.h"
#include "draftel/Tables/Collections/LineTypesTable.h"
#include "draftel/XData/ExtendedDataRecord.h"

using namespace Draftel;
using namespace Draftel::Entities;
using DxfTesting::lines;
using DxfTesting::SectionFixture;

namespace {

// A line added to the named block record of the fixture's document.
std::shared_ptr<Line> lineIn(SectionFixture& f, const std::string& recordName) {
    auto line = std::make_shared<Line>();
    std::shared_ptr<Tables::BlockRecord> record;
    // A new record is made only when the lookup fails, so the model and paper space names reach
    // the records the document already has, while "PART" is created on first use and shared by
    // later calls.
    if (!f.document.BlockRecords()->TryGetValue(recordName, record)) {
        record = std::make_shared<Tables::BlockRecord>(recordName);
        f.document.BlockRecords()->Add(record);
    }
    record->Entities().Add(line);
    return line;
}

}  // namespace

TEST(DxfCommonEntityGroups, ByVersionAndProperty) {
    struct Case {
        const char* name;
        ACadVersion version;
        const char* record;
        std::function<void(SectionFixture&, Line&)> setup;
        std::string expected;
    };
    // Code 67 appears only for the two spaces, 0 for model and 1 for paper. A true colour replaces
    // 62 by 420, here 255 * 65536 = 16711680, and an entity with the default colour writes 256.
    // The transparency of 50 gives 33554559, which is 0x0200007F: 2 in the top byte and 127, half
    // of 255 rounded down, in the lowest. By block has 1 in the top byte and nothing below.
    const Case cases[] = {
        {"defaults in model space", ACadVersion::AC1018, "*Model_Space", [](SectionFixture&, Line&) {},
         lines({"100", "AcDbEntity", " 62", "256", " 67", "0"})},
        {"paper space", ACadVersion::AC1018, "*Paper_Space", [](SectionFixture&, Line&) {},
         lines({"100", "AcDbEntity", " 62", "256", " 67", "1"})},
        {"model space named in capitals", ACadVersion::AC1018, "*MODEL_SPACE", [](SectionFixture&, Line&) {},
         lines({"100", "AcDbEntity", " 62", "256", " 67", "0"})},
        {"ordinary block has no space flag", ACadVersion::AC1018, "PART", [](SectionFixture&, Line&) {},
         lines({"100", "AcDbEntity", " 62", "256"})},
        {"true colour writes 420 only", ACadVersion::AC1018, "PART",
         [](SectionFixture&, Line& l) { l.Color = Color(255, 0, 0); },
         lines({"100", "AcDbEntity", "420", "16711680"})},
        {"by block index", ACadVersion::AC1018, "PART", [](SectionFixture&, Line& l) { l.Color = Color::ByBlock; },
         lines({"100", "AcDbEntity", " 62", "0"})},
        {"line weight before AC1015 is not written", ACadVersion::AC1014, "PART",
         [](SectionFixture&, Line& l) { l.LineWeight = static_cast<LineWeightType>(25); },
         lines({"100", "AcDbEntity", " 62", "256"})},
        {"line weight from AC1015", ACadVersion::AC1015, "PART",
         [](SectionFixture&, Line& l) { l.LineWeight = static_cast<LineWeightType>(25); },
         lines({"100", "AcDbEntity", " 62", "256", "370", "25"})},
        {"transparency half, by block and opaque", ACadVersion::AC1018, "PART",
         [](SectionFixture&, Line& l) { l.Transparency = Transparency(50); },
         lines({"100", "AcDbEntity", " 62", "256", "440", "33554559"})},
        {"transparency by block", ACadVersion::AC1018, "PART",
         [](SectionFixture&, Line& l) { l.Transparency = Transparency::ByBlock; },
         lines({"100", "AcDbEntity", " 62", "256", "440", "16777216"})},
        {"layer, line type, scale and visibility", ACadVersion::AC1018, "PART",
         [](SectionFixture& f, Line& l) {
             // The layer is added to the document's table and then fetched from it, so the line
             // refers to the table's own entry. The expected text also fixes the order: layer,
             // line type, colour, scale, visibility.
             f.document.Layers()->Add(std::make_shared<Tables::Layer>("Walls"));
             l.SetLayer((*f.document.Layers())["Walls"]);
             l.SetLineType((*f.document.LineTypes())["Continuous"]);
             l.LineTypeScale = 2.5;
             l.IsInvisible = true;
         },
         lines({"100", "AcDbEntity", "  8", "Walls", "  6", "Continuous", " 62", "256", " 48", "2.5", " 60", "1"})},
    };
    for (const Case& c : cases) {
        SectionFixture f(c.version);
        auto line = lineIn(f, c.record);
        c.setup(f, *line);
        f.section.writeCommonEntityData(*line);
        EXPECT_EQ(f.Text(), c.expected) << c.name;
    }
}

TEST(DxfCommonObjectGroups, HandleDictionaryReactorsOwner) {
    SectionFixture f;
    auto line = lineIn(f, "PART");
    auto reactor = lineIn(f, "PART");
    line->AddReactor(reactor);
    // A reactor of another document is dropped before the group is written.
    CadDocument other;
    // The stranger gets its own document by joining that document's model space, which is what
    // tells it apart from the first reactor.
    auto stranger = std::make_shared<Line>();
    other.ModelSpace()->Entities().Add(stranger);
    line->AddReactor(stranger);
    auto dictionary = line->CreateExtendedDictionary();

    // Writing has side effects that the last checks rely on: the extended dictionary, referred to
    // here only by its handle, is queued in the holder, and the foreign reactor is removed from
    // the line itself, not just skipped in the output.
    f.section.writeCommonObjectData(*line);
    const auto owner = f.document.BlockRecords()->operator[]("PART");
    const auto hex = [](std::uint64_t value) {
        std::ostringstream text;
        text << std::uppercase << std::hex << value;
        return text.str();
    };
    EXPECT_EQ(f.Text(), lines({"  5", hex(line->Handle()), "102", "{ACAD_XDICTIONARY", "360", hex(dictionary->Handle()),
                               "102", "}", "102", "{ACAD_REACTORS", "330", hex(reactor->Handle()), "102", "}", "330",
                               hex(owner->Handle())}));
    ASSERT_EQ(f.holder.Objects.size(), 1u);
    EXPECT_EQ(f.holder.Objects.front(), dictionary);
    EXPECT_EQ(line->Reactors().size(), 1u);
}

TEST(DxfCommonObjectGroups, DimensionStyleHandleIsCode105AndTheDocumentOwnsWithHandleZero) {
    SectionFixture f;
    auto style = (*f.document.DimensionStyles())["Standard"];
    f.section.writeCommonObjectData(*style);
    // Only the first line is compared: three digits and CRLF make five characters. The dictionary
    // below starts with the usual code 5 instead.
    EXPECT_EQ(f.Text().substr(0, 5), "105\r\n");

    auto dictionary = f.document.RootDictionary();
    f.section.writeCommonObjectData(*dictionary);
    const std::string text = f.Text();
    EXPECT_EQ(text.substr(0, 5), "  5\r\n");
    // The last eight characters are the whole owner group: "330" and CRLF take five, "0" and CRLF
    // three. The root dictionary has no owning object, so the handle is 0.
    EXPECT_EQ(text.substr(text.size() - 8), "330\r\n0\r\n");
}

TEST(DxfExtendedData, EveryRecordKind) {
    SectionFixture f;
    auto line = lineIn(f, "PART");
    auto layer = (*f.document.Layers())["0"];
    // The list pairs valid input with input that needs a fallback. A layer handle is written as
    // the layer's name and an unknown one as "0"; since the valid layer is also called "0", both
    // lines read alike, and LayerRecordNamesTheLayer covers a name that differs. An unknown entity
    // handle becomes 0, and an empty binary chunk writes no 1004 group. A control string built
    // with false opens the brace, one built with true closes it, and a coordinate spreads over
    // 1011, 1021 and 1031.
    XData::ExtendedData data({
        std::make_shared<XData::ExtendedDataString>("note"),
        std::make_shared<XData::ExtendedDataControlString>(false),
        std::make_shared<XData::ExtendedDataLayer>(layer->Handle()),
        std::make_shared<XData::ExtendedDataLayer>(0xFFFFF),
        std::make_shared<XData::ExtendedDataHandle>(line->Handle()),
        std::make_shared<XData::ExtendedDataHandle>(0xFFFFF),
        std::make_shared<XData::ExtendedDataBinaryChunk>(std::vector<std::uint8_t>{}),
        std::make_shared<XData::ExtendedDataBinaryChunk>(std::vector<std::uint8_t>{0xAB, 0x01}),
        std::make_shared<XData::ExtendedDataControlString>(true),
        std::make_shared<XData::ExtendedDataWorldCoordinate>(Vexmath::XYZ{1, 2, 3}),
        std::make_shared<XData::ExtendedDataDistance>(0.5),
        std::make_shared<XData::ExtendedDataInteger16>(-3),
        std::make_shared<XData::ExtendedDataInteger32>(70000),
    });
    line->ExtendedData().Add(std::make_shared<Tables::AppId>("TARNVALE"), std::move(data));

    f.section.writeExtendedData(line->ExtendedData());
    std::ostringstream handle;
    handle << std::uppercase << std::hex << line->Handle();
    EXPECT_EQ(f.Text(), lines({"1001", "TARNVALE", "1000", "note", "1002", "{", "1003", "0", "1003", "0", "1005",
                               handle.str(), "1005", "0", "1004", "AB01", "1002", "}", "1011", "1", "1021", "2",
                               "1031", "3", "1041", "0.5", "1070", "-3", "1071", "70000"}));

    // The switch suppresses the application name along with its data; a lone 1001 would already
    // fail this check.
    f.configuration.WriteXData = false;
    f.section.writeExtendedData(line->ExtendedData());
    EXPECT_EQ(f.Text(), "");
}

// Extended data names only applications that TABLES registers: before AC1015 an application whose
// name is too long for the version has no record there, so its data is left out with it.
TEST(DxfExtendedData, AnApplicationWithoutATablesRecordTakesItsDataAlong) {
    const std::string longName = "ACAD_DSTYLE_DIMJOGGED_JOGANGLE_SYMBOL";  // 36 characters
    for (const ACadVersion version : {ACadVersion::AC1014, ACadVersion::AC1015}) {
        SCOPED_TRACE(ToString(version));
        SectionFixture f(version);
        auto line = lineIn(f, "PART");
        line->ExtendedData().Add(std::make_shared<Tables::AppId>(longName),
                                 XData::ExtendedData({std::make_shared<XData::ExtendedDataInteger16>(1)}));
        line->ExtendedData().Add(std::make_shared<Tables::AppId>("TARNVALE"),
                                 XData::ExtendedData({std::make_shared<XData::ExtendedDataInteger16>(2)}));
        f.section.writeExtendedData(line->ExtendedData());
        const std::string kept = lines({"1001", "TARNVALE", "1070", "2"});
        // Both applications carry data, so the older version must drop one and still write the
        // other. From AC1015 both appear, in the order they were added.
        EXPECT_EQ(f.Text(), version == ACadVersion::AC1014 ? kept : lines({"1001", longName, "1070", "1"}) + kept);
    }
}

TEST(DxfExtendedData, LayerRecordNamesTheLayer) {
    SectionFixture f;
    auto line = lineIn(f, "PART");
    f.document.Layers()->Add(std::make_shared<Tables::Layer>("Hidden lines"));
    // Extended data stores the layer by handle, so the layer has to be in the table first; the
    // writer turns the handle back into the name.
    XData::ExtendedData data({std::make_shared<XData::ExtendedDataLayer>((*f.document.Layers())["Hidden lines"]->Handle())});
    line->ExtendedData().Add(std::make_shared<Tables::AppId>("TARNVALE"), std::move(data));
    f.section.writeExtendedData(line->ExtendedData());
    EXPECT_EQ(f.Text(), lines({"1001", "TARNVALE", "1003", "Hidden lines"}));
}

// Pieces are measured in UTF-16 units, while the strings and the expected lengths are in UTF-8
// bytes. Full pieces go out under the second code, 3, and the last one under the first code, 1, so
// exactly 250 units give a single group and 251 give two. Empty text still writes one group with
// an empty value.
TEST(DxfLongText, PiecesOf250Units) {
    struct Case {
        std::string text;
        std::vector<std::pair<int, std::size_t>> pieces;  // code, length in bytes
    };
    const std::string cjk = "\xE4\xB8\xAD";          // one unit, three bytes
    const std::string astral = "\xF0\x9F\x98\x80";   // two units, four bytes
    std::string mixed;
    for (int i = 0; i < 249; ++i) mixed += cjk;
    mixed += astral;  // the pair would make 251 units: it moves to the next piece
    // In the mixed case 249 units fill 249 * 3 = 747 bytes, and the four-byte character follows
    // alone in the last piece, since a surrogate pair must not be cut in half.
    const Case cases[] = {
        {"", {{1, 0}}},
        {std::string(250, 'a'), {{1, 250}}},
        {std::string(251, 'a'), {{3, 250}, {1, 1}}},
        {std::string(600, 'a'), {{3, 250}, {3, 250}, {1, 100}}},
        {mixed, {{3, 249 * 3}, {1, 4}}},
    };
    for (const Case& c : cases) {
        SectionFixture f;
        f.section.writeLongTextValue(1, 3, c.text);
        std::string expected;
        std::size_t offset = 0;
        // The offset advances in bytes, so the pieces taken together must cover the text without a
        // gap or an overlap.
        for (const auto& [code, length] : c.pieces) {
            expected += lines({Draftel::IO::DxfAsciiWriter::CodeLine(code), c.text.substr(offset, length)});
            offset += length;
        }
        EXPECT_EQ(f.Text(), expected) << c.text.size();
    }
}

TEST(DxfCadValue, GroupsByValueType) {
    struct Case {
        CadValueType type;
        CadValue::Value value;
        std::string body;
    };
    // A value is framed by 93 with the flags and 304 with the end marker, and 90 names the type in
    // between. A case with no value shows what an unset value writes: a date still gets 91 with 0,
    // while a handle has nothing after 90.
    const Case cases[] = {
        {CadValueType::Date, std::monostate{}, lines({" 90", "8", " 91", "0"})},
        {CadValueType::Point2D, Vexmath::XY{1, 2}, lines({" 90", "16", " 11", "1", " 21", "2"})},
        {CadValueType::Long, std::int32_t{42}, lines({" 90", "1", " 91", "42"})},
        {CadValueType::Double, 0.25, lines({" 90", "2", "140", "0.25"})},
        {CadValueType::String, std::string("abc"), lines({" 90", "4", "  1", "abc"})},
        {CadValueType::Handle, std::monostate{}, lines({" 90", "64"})},
    };
    for (const Case& c : cases) {
        SectionFixture f;
        CadValue value;
        value.ValueType = c.type;
        value.Flags = 1;
        // The type is set before the value, and monostate cases skip SetValue so that the CadValue
        // keeps its initial, empty state.
        if (!std::holds_alternative<std::monostate>(c.value)) value.SetValue(c.value);
        f.section.writeCadValue(value);
        EXPECT_EQ(f.Text(), lines({" 93", "1"}) + c.body + lines({"304", "ACVALUE_END"})) << static_cast<int>(c.type);
    }
}

namespace {

// An entity type that no record writer knows.
class ProbeEntity : public Entity {
public:
    static const ClassInfo& StaticTypeInfo() {
        // The first string is the name that the "not implemented" notice repeats, so the expected
        // text in TypeWithoutRecordWriterIsLeftOutWithANotice depends on it.
        static const ClassInfo info{"Draftel.Tests.ProbeEntity", &Entity::StaticTypeInfo(), "PROBE", nullptr,
                                    ObjectKind::Abstract};
        return info;
    }
    const ClassInfo& TypeInfo() const override { return StaticTypeInfo(); }
    std::string ObjectName() const override { return "PROBE"; }

protected:
    std::shared_ptr<CadObject> copySelf() const override { return std::make_shared<ProbeEntity>(*this); }
};

}  // namespace

TEST(DxfEntityRecord, FilteredEntitiesWriteNothing) {
    SectionFixture f;
    auto invalid = lineIn(f, "PART");
    // A zero vector has no direction and cannot serve as a normal, so the line counts as invalid
    // and is left out with a warning. This notice gives the handle in decimal, unlike the one for
    // a broken record, which uses uppercase hex.
    invalid->Normal = Vexmath::XYZ::Zero;
    f.section.writeEntity(*invalid);
    EXPECT_EQ(f.Text(), "");
    ASSERT_EQ(f.notices.size(), 1u);
    EXPECT_EQ(f.notices[0], "Invalid entity Draftel.Entities.Line with handle " + std::to_string(invalid->Handle()));
    EXPECT_EQ(f.noticeTypes[0], NotificationType::Warning);

    // A Seqend passed in by itself is skipped silently: the notice count stays at the one from the
    // invalid line.
    Seqend end;
    f.section.writeEntity(end);
    EXPECT_EQ(f.Text(), "");
    EXPECT_EQ(f.notices.size(), 1u);
}

TEST(DxfEntityRecord, TypeWithoutRecordWriterIsLeftOutWithANotice) {
    SectionFixture f;
    auto probe = std::make_shared<ProbeEntity>();
    f.document.BlockRecords()->operator[]("*Model_Space")->Entities().Add(probe);
    f.section.writeEntity(*probe);
    EXPECT_EQ(f.Text(), "");
    ASSERT_EQ(f.notices.size(), 1u);
    EXPECT_EQ(f.notices[0], "Entity type not implemented Draftel.Tests.ProbeEntity");
    EXPECT_EQ(f.noticeTypes[0], NotificationType::NotImplemented);
}

// A value that its group code cannot carry costs only its record: what the record wrote before the
// value is taken back (also past the stream's buffer size), a Warning names the record, and the
// records around it are written.
TEST(DxfEntityRecord, ARecordWithAValueItsCodeCannotCarryIsLeftOutWhole) {
    SectionFixture f;
    auto before = lineIn(f, "PART");
    auto broken = lineIn(f, "PART");
    auto after = lineIn(f, "PART");
    f.section.writeEntity(*before);
    // The neighbours are written once on their own to get reference texts. Reading them also
    // empties the fixture's text, so the comparison further down sees only the second run.
    const std::string beforeText = f.Text();
    f.section.writeEntity(*after);
    const std::string afterText = f.Text();
    ASSERT_FALSE(beforeText.empty());

    const IO::DxfStreamValue tooLarge(std::int64_t{40000});
    f.section.writeEntity(*before);
    // The steps fail as late as possible: a complete nested entity and 3000 characters of text are
    // already written when code 70 refuses 40000, which exceeds the 16-bit maximum of 32767. The
    // exception does not leave writeWholeRecord; it is turned into the notice checked below, and
    // the stream is ready for the next entity.
    f.section.writeWholeRecord(*broken, [&] {
        f.section.writeEntity(*broken);  // nested: stands or falls with the record around it
        f.section.writeLongTextValue(1, 3, std::string(3000, 'x'));
        f.section.Stream().Write(70, tooLarge);
    });
    f.section.writeEntity(*after);
    EXPECT_EQ(f.Text(), beforeText + afterText);
    ASSERT_EQ(f.notices.size(), 1u);
    std::ostringstream handle;
    handle << std::uppercase << std::hex << broken->Handle();
    EXPECT_EQ(f.notices[0], "LINE with handle " + handle.str() +
                                " is left out: Group code 70 needs a 16-bit integer, got the integer 40000.");
    EXPECT_EQ(f.noticeTypes[0], NotificationType::Warning);
}

TEST(DxfAttributeTail, ByVersionAndAttributeType) {
    struct Case {
        ACadVersion version;
        AttributeType type;
        bool withMText;
        std::string start;
    };
    // The extra groups from 71 on need both AC1032 and a multi-line attribute; an MText alone does
    // not bring them in, as the first two cases show. The embedded object needs the MText as well.
    // Its expected text stops at the code line " 10", because what follows is the MText's own
    // data.
    const Case cases[] = {
        {ACadVersion::AC1027, AttributeType::MultiLine, true, lines({"  2", "TAG", " 70", "1", " 73", "0", " 74", "2"})},
        {ACadVersion::AC1032, AttributeType::SingleLine, true, lines({"  2", "TAG", " 70", "1", " 73", "0", " 74", "2"})},
        {ACadVersion::AC1032, AttributeType::MultiLine, false,
         lines({"  2", "TAG", " 70", "1", " 73", "0", " 74", "2", " 71", "2", " 72", "0", " 11", "4", " 21", "5", " 31",
                "0"})},
        {ACadVersion::AC1032, AttributeType::MultiLine, true,
         lines({"  2", "TAG", " 70", "1", " 73", "0", " 74", "2", " 71", "2", " 72", "0", " 11", "4", " 21", "5", " 31",
                "0", "101", "Embedded Object", " 10"})},
    };
    for (const Case& c : cases) {
        SectionFixture f(c.version);
        AttributeEntity attribute;
        attribute.Tag = "TAG";
        attribute.Flags = AttributeFlags::Hidden;
        attribute.SetVerticalAlignment(static_cast<TextVerticalAlignmentType>(2));
        attribute.AttributeType = c.type;
        attribute.AlignmentPoint = {4, 5, 0};
        if (c.withMText) attribute.MText = std::make_shared<MText>();
        f.section.writeAttributeBase(attribute);
        const std::string text = f.Text();
        EXPECT_EQ(text.substr(0, c.start.size()), c.start) << ToString(c.version) << "\n" << text;
        // Cases without an embedded object must match completely, so surplus groups after the
        // expected start are caught too; the embedded case is compared by its start only.
        if (c.start.find("Embedded") == std::string::npos) {
            EXPECT_EQ(text, c.start) << ToString(c.version);
        }
        // The embedded text is introduced by 101 and must not carry the subclass marker that a
        // separate MText record would have.
        EXPECT_EQ(text.find("AcDbMText"), std::string::npos);
    }
}

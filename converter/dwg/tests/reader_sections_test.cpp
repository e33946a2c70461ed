/*
 * Feeds hand-made bytes to the readers of the object map, the auxiliary header, the classes
 * section and extended data, and checks the values, warnings and exceptions that come back. The
 * bytes are plain arrays or come from a builder such as classesSection, then pass through
 * readerOver, which picks the stream reader for the version. Warnings are gathered by a callback
 * that has to be in place before reading starts. Several tests also pin down where a reader stops,
 * by a marker byte or by the exact input length. The last test needs no stream and covers the
 * collection of header handles.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "draftel/CadDocument.h"
#include "draftel/Exceptions.h"
#include "draftel/XData/ExtendedDataRecord.h"
#include "draftel/Exceptions/DwgException.h"
#include "draftel/dwg/readers/DwgAuxHeaderReader.h"
#include "draftel/dwg/readers/DwgClassesReader.h"
#include "draftel/dwg/readers/DwgExtendedDataReader.h"
#include "draftel/dwg/readers/DwgHandleReader.h"
#include "draftel/dwg/readers/DwgHeaderHandlesCollection.h"
#include "draftel/dwg/readers/DwgSectionDefinition.h"
#include "draftel/io/dwg/streams/DwgStreamReaderBase.h"
#include "draftel/io/dwg/streams/DwgStreamWriterBase.h"

namespace {

using namespace Draftel::IO;
using namespace Draftel::IO::DWG;
using Draftel::ACadVersion;
using Bytes = std::vector<std::uint8_t>;

std::unique_ptr<IDwgStreamReader> readerOver(ACadVersion version, const Bytes& bytes) {
    return DwgStreamReaders::DwgStreamReaderBase::GetStreamHandler(version, HugeMemoryStream(bytes));
}

// ---- object map ----

struct ObjectMapCase {
    const char* name;
    // Each page is a big-endian size that counts its own two bytes, then the pairs and a two-byte
    // checksum. A page of size 2 ends the map, and no checksum has to follow it.
    Bytes section;
    std::map<std::uint64_t, std::int64_t> expected;
    std::vector<std::string> warnings;
};

// A pair with a handle offset of 0 is left out with a warning, but its position still counts:
// after (0, 5) the pair (1, 1) gives handle 1 at position 6.
TEST(HandleReader, ReadsPagesOfRelativePairs) {
    // Both numbers of a pair are added to running sums, which start again at 0 on a new page. In
    // the second case E4 00 is 100: seven bits a byte, low bits first, with an extra byte because
    // bit 0x40 of the final byte is the sign. The next pair gives 1 + 2 = 3 and 100 + 60 = 160. In
    // the last case 0x43 is therefore -3 and takes position 10 back to 7.
    const std::vector<ObjectMapCase> cases{
        {"only the last page", {0x00, 0x02}, {}, {}},
        {"pairs (1, 100) and (2, 60)", {0x00, 0x07, 0x01, 0xE4, 0x00, 0x02, 0x3C, 0xAA, 0xBB, 0x00, 0x02}, {{1, 100}, {3, 160}}, {}},
        {"a later page replaces a handle", {0x00, 0x04, 0x20, 0x05, 0, 0, 0x00, 0x04, 0x20, 0x09, 0, 0, 0x00, 0x02}, {{0x20, 9}}, {}},
        {"pages that overlap come out in handle order",
         {0x00, 0x06, 0x05, 0x0A, 0x01, 0x01, 0, 0, 0x00, 0x06, 0x03, 0x14, 0x03, 0x02, 0, 0, 0x00, 0x02},
         {{3, 20}, {5, 10}, {6, 22}}, {}},
        {"a zero handle offset", {0x00, 0x06, 0x00, 0x05, 0x01, 0x01, 0, 0, 0x00, 0x02}, {{1, 6}},
         {"Negative offset: 0 for the handle: 0"}},
        {"a negative position offset", {0x00, 0x06, 0x05, 0x0A, 0x01, 0x43, 0, 0, 0x00, 0x02}, {{5, 10}, {6, 7}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DwgHandleReader reader(ACadVersion::AC1015, readerOver(ACadVersion::AC1015, c.section));
        std::vector<std::string> warnings;
        reader.OnNotification.Subscribe(&warnings, [&](const void*, const Draftel::NotificationEventArgs& args) {
            warnings.push_back(args.Message());
        });
        EXPECT_EQ(reader.Read(), ObjectMap(c.expected.begin(), c.expected.end()));
        EXPECT_EQ(warnings, c.warnings);
    }
}

TEST(HandleReader, FailsWhenTheLastPageIsMissing) {
    // One whole page with its checksum, then nothing: the reader runs out of bytes where it looks
    // for the next page size.
    DwgHandleReader reader(ACadVersion::AC1014, readerOver(ACadVersion::AC1014, {0x00, 0x04, 0x01, 0x05, 0, 0}));
    EXPECT_THROW(reader.Read(), Draftel::EndOfStreamException);
}

// ---- auxiliary header ----

Bytes auxHeader(std::size_t length) {
    Bytes bytes(length, 0);
    // Two valid Julian dates, so that only the length decides.
    for (const std::size_t at : {63u, 71u}) {
        // Stored as 59 68 25 00, the Julian day of 1 January 2000. The bound check below lets the
        // helper serve lengths that end before or within a date.
        const std::uint32_t day = 2451545;
        for (int k = 0; k < 4; ++k) {
            if (at + k < bytes.size()) bytes[at + k] = static_cast<std::uint8_t>(day >> (8 * k));
        }
    }
    return bytes;
}

TEST(AuxHeaderReader, ConsumesExactlyItsFields) {
    // 123 bytes are enough and 122 are not, so the reader uses the last byte and asks for none
    // beyond it.
    auto exact = readerOver(ACadVersion::AC1015, auxHeader(123));
    EXPECT_NO_THROW(DwgAuxHeaderReader(ACadVersion::AC1015, std::move(exact)).Read());
    auto shorter = readerOver(ACadVersion::AC1015, auxHeader(122));
    EXPECT_THROW(DwgAuxHeaderReader(ACadVersion::AC1015, std::move(shorter)).Read(), Draftel::EndOfStreamException);
}

// ---- classes ----

struct ClassRecord {
    std::int16_t number;
    std::string dxfName;
    // 0x1F2 marks an entity class, 0x1F3 an object class.
    std::int16_t itemClassId;
};

void writeText(IDwgStreamWriter& writer, const std::string& text) {
    // The length goes first and no terminator follows. It is stored in 16 signed bits, so a text
    // must not exceed 32767 characters.
    writer.WriteBitShort(static_cast<std::int16_t>(text.size()));
    for (const char c : text) writer.WriteByte(static_cast<std::uint8_t>(c));
}

// A classes section of an R13 to R2000 file.
Bytes classesSection(const std::vector<ClassRecord>& records, bool goodStart = true, std::int32_t declaredSize = -1) {
    // The section consists of 16 bytes of start sentinel, a 32-bit size, the class data, two
    // checksum bytes and 16 bytes of end sentinel. The class data is written first, because its
    // length is known only when its last byte has been completed.
    Bytes data;
    {
        DwgStreamWriterBase writer(data, nullptr);
        for (const auto& record : records) {
            writer.WriteBitShort(record.number);
            writer.WriteBitShort(0x7F);
            writeText(writer, "ObjectDBX Classes");
            writeText(writer, "AcDb" + record.dxfName);
            writeText(writer, record.dxfName);
            writer.WriteBit(false);
            writer.WriteBitShort(record.itemClassId);
        }
        writer.WriteSpearShift();
    }
    const auto start = *DwgSectionDefinition::StartSentinel("AcDb:Classes");
    const auto end = *DwgSectionDefinition::EndSentinel("AcDb:Classes");
    Bytes section(start.begin(), start.end());
    // Flipping all bits of one byte guarantees a mismatch, whatever the sentinel holds.
    if (!goodStart) section[0] ^= 0xFF;
    // A negative declaredSize selects the true length, so a negative size can't be requested here;
    // a test that wants one has to change the finished bytes.
    const std::int32_t size = declaredSize >= 0 ? declaredSize : static_cast<std::int32_t>(data.size());
    for (int k = 0; k < 4; ++k) section.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(size) >> (8 * k)));
    section.insert(section.end(), data.begin(), data.end());
    // The checksum is left at zero, and the tests expect no message about it.
    section.push_back(0);
    section.push_back(0);
    section.insert(section.end(), end.begin(), end.end());
    return section;
}

class ClassesReader : public ::testing::Test {
protected:
    // Reads one section into the fixture's document and returns the messages. The document is not
    // replaced in between, so a second read in the same test works on the same class collection.
    std::vector<std::string> read(const Bytes& section, ACadVersion version = ACadVersion::AC1015) {
        fileHeader = std::make_unique<DwgFileHeaderAC15>(version);
        DwgClassesReader reader(version, document.Classes(), *fileHeader, readerOver(version, section));
        std::vector<std::string> messages;
        reader.OnNotification.Subscribe(&messages, [&](const void*, const Draftel::NotificationEventArgs& args) {
            messages.push_back(args.Message());
        });
        reader.Read();
        return messages;
    }
    Draftel::CadDocument document{false};
    std::unique_ptr<DwgFileHeaderAC15> fileHeader;
};

TEST_F(ClassesReader, KeepsTheFirstRecordOfANameAndTheEntityFlag) {
    // Names are compared without regard to case: 502 is dropped silently, and its 0x1F3 does not
    // turn the kept WIPEOUT into an object class.
    const auto messages = read(classesSection({{500, "ACDBDICTIONARYWDFLT", 0x1F3}, {501, "WIPEOUT", 0x1F2}, {502, "wipeout", 0x1F3}}));
    EXPECT_TRUE(messages.empty());
    const auto classes = document.Classes().Values();
    ASSERT_EQ(classes.size(), 2u);
    EXPECT_EQ(classes[0]->DxfName, "ACDBDICTIONARYWDFLT");
    EXPECT_EQ(classes[0]->CppClassName, "AcDbACDBDICTIONARYWDFLT");
    EXPECT_EQ(classes[0]->ApplicationName, "ObjectDBX Classes");
    EXPECT_EQ(static_cast<int>(classes[0]->ProxyFlags), 0x7F);
    EXPECT_FALSE(classes[0]->IsAnEntity);
    EXPECT_EQ(classes[1]->ClassNumber, 501);
    EXPECT_TRUE(classes[1]->IsAnEntity);
    EXPECT_EQ(classes[1]->InstanceCount, 0);  // not stored before AC1018
}

TEST_F(ClassesReader, EmptyClassDataStillReadsTheEndSentinel) {
    // With no class data the end sentinel begins at 16 + 4 + 0 + 2 = 22; bytes taken from anywhere
    // else would not match it.
    EXPECT_TRUE(read(classesSection({})).empty());
    EXPECT_EQ(document.Classes().Count(), 0);
}

TEST_F(ClassesReader, AWrongStartSentinelIsOneWarning) {
    // The wrong 16 bytes are still consumed, so the size and the class after them are read as
    // usual.
    const auto messages = read(classesSection({{500, "LAYOUT", 0x1F3}}, false));
    EXPECT_EQ(messages, std::vector<std::string>{"Invalid section sentinel found in AcDb:Classes"});
    EXPECT_EQ(document.Classes().Count(), 1);
}

TEST_F(ClassesReader, RefusesAClassDataSizeBeyondTheSection) {
    // Added to the 20 bytes in front of the class data, this size leaves the signed 32-bit range,
    // so a limit check has to hold without wrapping.
    EXPECT_THROW(read(classesSection({{500, "LAYOUT", 0x1F3}}, true, 0x7FFFFFF0)), Draftel::Exceptions::DwgException);
    Bytes negative = classesSection({{500, "LAYOUT", 0x1F3}});
    // Byte 19 is the top byte of the little-endian size, so this sets the sign bit.
    negative[16 + 3] = 0xFF;  // a negative class data size
    EXPECT_THROW(read(negative), Draftel::Exceptions::DwgException);
}

// ---- extended data ----

struct ExtendedDataCase {
    const char* name;
    Bytes records;  // the records of one block of application 0x12
    // Compared as the code, a colon and ValueText. Left empty for the binary chunk, where just the
    // record count and the code are checked.
    std::vector<std::string> expected;  // ToString of each record
    std::vector<std::string> warnings;
};

// One block (size, application handle 0x12, the records), then the terminating size 0, then a
// marker byte that shows where the reader stopped.
Bytes extendedData(const Bytes& records) {
    Bytes data;
    DwgStreamWriterBase writer(data, nullptr);
    // The size counts the records alone, not the application handle that comes after it. Sizes
    // from 1 to 255 take 10 bits, so what follows starts in mid-byte, and the marker is found only
    // by a reader that stops on the exact bit.
    writer.WriteBitShort(static_cast<std::int16_t>(records.size()));
    writer.WriteByte(0x01);
    writer.WriteByte(0x12);
    writer.WriteBytes(records);
    writer.WriteBitShort(0);
    writer.WriteByte(0x5A);
    writer.WriteSpearShift();
    return data;
}

TEST(ExtendedData, ReadsEachRecordKind) {
    // The first byte of a record plus 1000 is its code: 0x46 is 70, hence 1070. Integers have
    // their low byte first, so FE FF is -2 and 01 00 00 80 is -2147483647, while a handle has it
    // last, so that one ending in 01 00 is 256. In the unknown case 5 of the 7 bytes are used up
    // with the code 7, and the other 2 are skipped.
    const std::vector<ExtendedDataCase> cases{
        {"control strings", {0x02, 0x00, 0x02, 0x01}, {"1002:{", "1002:}"}, {}},
        {"layer handle, most significant byte first", {0x03, 0, 0, 0, 0, 0, 0, 0, 0x1F}, {"1003:31"}, {}},
        {"entity handle", {0x05, 0, 0, 0, 0, 0, 0, 0x01, 0x00}, {"1005:256"}, {}},
        {"16- and 32-bit integers", {0x46, 0xFE, 0xFF, 0x47, 0x01, 0x00, 0x00, 0x80}, {"1070:-2", "1071:-2147483647"}, {}},
        {"binary chunk", {0x04, 0x02, 0xAB, 0xCD}, {}, {}},
        {"an unknown code skips the rest of the block", {0x02, 0x00, 0x02, 0x01, 0x07, 0x99, 0x98}, {"1002:{", "1002:}"},
         {"Unknown code for extended data: 1007"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reader = readerOver(ACadVersion::AC1015, extendedData(c.records));
        std::vector<std::string> warnings;
        const auto blocks = ReadExtendedData(*reader, [&](const std::string& message) { warnings.push_back(message); });
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0].first, 0x12u);
        // The name is a char pointer, so it is wrapped to compare the text and not the address.
        if (std::string(c.name) == "binary chunk") {
            ASSERT_EQ(blocks[0].second.size(), 1u);
            EXPECT_EQ(blocks[0].second[0]->Code(), Draftel::DxfCode::ExtendedDataBinaryChunk);
        } else {
            std::vector<std::string> texts;
            for (const auto& record : blocks[0].second) {
                texts.push_back(std::to_string(static_cast<int>(record->Code())) + ":" + record->ValueText());
            }
            EXPECT_EQ(texts, c.expected);
        }
        EXPECT_EQ(warnings, c.warnings);
        EXPECT_EQ(reader->ReadByte(), 0x5A);
    }
}

// Objects of one drawing that repeat a text share its record; other texts get their own.
TEST(ExtendedData, EqualTextsOfOneDrawingShareTheirRecord) {
    Draftel::IO::DWG::ExtendedDataReading reading;
    const auto first = reading.Text("_OWNERHANDLE=0000000064");
    const auto again = reading.Text("_OWNERHANDLE=0000000064");
    const auto other = reading.Text("_OWNERHANDLE=0000000065");
    // Compares the record pointers, not their texts.
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    EXPECT_EQ(other->ValueText(), "_OWNERHANDLE=0000000065");
    EXPECT_EQ(first->Code(), Draftel::DxfCode::ExtendedDataAsciiString);
    // Past the texts it remembers, a new text still gets a record of its own, with its own value.
    for (int i = 0; i < 5000; ++i) reading.Text("text " + std::to_string(i));
    const auto late = reading.Text("late");
    EXPECT_EQ(late->ValueText(), "late");
    // The early text keeps its record: once the limit is reached, new texts are no longer
    // remembered, but old ones are not dropped.
    EXPECT_EQ(reading.Text("_OWNERHANDLE=0000000064"), first);
}

TEST(ExtendedData, AnEmptyListReadsNothingElse) {
    Bytes data;
    {
        DwgStreamWriterBase writer(data, nullptr);
        // No application handle follows a size of 0, so the marker starts just 2 bits into the
        // data.
        writer.WriteBitShort(0);
        writer.WriteByte(0x5A);
        writer.WriteSpearShift();
    }
    auto reader = readerOver(ACadVersion::AC1014, data);
    EXPECT_TRUE(ReadExtendedData(*reader, [](const std::string&) {}).empty());
    EXPECT_EQ(reader->ReadByte(), 0x5A);
}

TEST(ExtendedData, RefusesARepeatedApplicationAndABlockBeyondTheData) {
    Bytes twice;
    {
        DwgStreamWriterBase writer(twice, nullptr);
        // Both blocks are well formed, with one control string each, so the repeated handle 0x12
        // is the sole reason for the exception.
        for (int i = 0; i < 2; ++i) {
            writer.WriteBitShort(2);
            writer.WriteByte(0x01);
            writer.WriteByte(0x12);
            writer.WriteBytes(Bytes{0x02, 0x00});
        }
        writer.WriteBitShort(0);
        writer.WriteSpearShift();
    }
    auto repeated = readerOver(ACadVersion::AC1015, twice);
    EXPECT_THROW(ReadExtendedData(*repeated, [](const std::string&) {}), Draftel::ArgumentException);

    Bytes huge;
    {
        DwgStreamWriterBase writer(huge, nullptr);
        // Announces 30000 bytes of records where none follow. The expected DwgException differs
        // from the EndOfStreamException of a reader that simply runs dry.
        writer.WriteBitShort(30000);
        writer.WriteByte(0x01);
        writer.WriteByte(0x12);
        writer.WriteSpearShift();
    }
    auto beyond = readerOver(ACadVersion::AC1015, huge);
    EXPECT_THROW(ReadExtendedData(*beyond, [](const std::string&) {}), Draftel::Exceptions::DwgException);
}

// ---- header handles ----

TEST(HeaderHandles, KeepTheFirstPlaceOfANameAndSkipAbsentValues) {
    DwgHeaderHandlesCollection handles;
    handles.SetHandle("CLAYER", 5);
    // An absent value still reserves the place of its name in Names, while GetHandles leaves it
    // out.
    handles.SetDIMBLK(std::nullopt);
    handles.SetHandle("MODEL_SPACE", 9);
    // Replaces 5 in its first place and does not move behind MODEL_SPACE, so GetHandles gives 7
    // before 9.
    handles.SetCLAYER(7);
    EXPECT_EQ(handles.Names(), (std::vector<std::string>{"CLAYER", "DIMBLK", "MODEL_SPACE"}));
    EXPECT_EQ(handles.GetHandles(), (std::vector<std::uint64_t>{7, 9}));
    EXPECT_EQ(handles.MODEL_SPACE(), 9u);
    EXPECT_FALSE(handles.DIMBLK1().has_value());
}

}  // namespace

/*
 * Pins down, byte by byte, what the binary DXF writer puts into its stream, and checks the record
 * buffering it shares with the ASCII writer. Each test builds a fresh writer over an in-memory
 * stream, writes pairs of group code and value, and flushes before it reads the result. Byte
 * comparisons of pairs go through Body(), which cuts off the sentinel. The record tests compare a
 * run that uses BeginRecord and EndRecord with a flat run of the pairs that should survive, so
 * they need no byte layout of their own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "draftel/dxf/DxfAsciiWriter.h"
#include "draftel/dxf/DxfBinaryWriter.h"
#include "draftel/dxf/DxfException.h"

using namespace Draftel;
using namespace Draftel::IO;

namespace {

struct BinaryFixture {
    // Must stay declared before the writer: members are initialised in declaration order, and the
    // writer's initialiser takes this pointer.
    std::shared_ptr<std::ostringstream> output = std::make_shared<std::ostringstream>();
    DxfBinaryWriter writer{output, Vexutil::Text::TextEncoding::Windows1252()};

    // The bytes after the sentinel.
    std::vector<std::uint8_t> Body() {
        writer.Flush();
        const std::string all = output->str();
        EXPECT_GE(all.size(), DxfBinaryWriter::SentinelLength);
        return {all.begin() + static_cast<std::ptrdiff_t>(DxfBinaryWriter::SentinelLength), all.end()};
    }
};

}  // namespace

TEST(DxfBinaryStream, SentinelComesFirst) {
    BinaryFixture f;
    f.writer.Flush();
    // The length is passed explicitly because the sentinel ends in a NUL byte; built from the bare
    // literal, the string would stop before it and hold 21 bytes.
    const std::string expected("AutoCAD Binary DXF\r\n\x1A\0", 22);
    EXPECT_EQ(f.output->str(), expected);
}

TEST(DxfBinaryStream, GoldenPairs) {
    struct Case {
        int code;
        DxfStreamValue value;
        std::vector<std::uint8_t> bytes;
    };
    // Each pair starts with its code as two bytes, low byte first: 280 is 0x0118, so 0x18 0x01.
    // The code, not the C++ type, sets the value's width: true takes two bytes under 280 but one
    // under 290. Text ends in a NUL, and a handle under 5 is hex text. In the second case the
    // caret becomes "^ ", the line feed "^J", and the two UTF-8 bytes C3 A9 the single
    // Windows-1252 byte E9. Under 310 a length byte precedes the data.
    const Case cases[] = {
        {0, DxfStreamValue("EOF"), {0x00, 0x00, 0x45, 0x4F, 0x46, 0x00}},
        {1, DxfStreamValue("a^\n\xC3\xA9"), {0x01, 0x00, 'a', '^', ' ', '^', 'J', 0xE9, 0x00}},
        {40, DxfStreamValue(1.0), {0x28, 0x00, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {70, DxfStreamValue(std::int16_t{-2}), {0x46, 0x00, 0xFE, 0xFF}},
        {280, DxfStreamValue(true), {0x18, 0x01, 0x01, 0x00}},
        {290, DxfStreamValue(true), {0x22, 0x01, 0x01}},
        {90, DxfStreamValue(std::int32_t{0x01020304}), {0x5A, 0x00, 0x04, 0x03, 0x02, 0x01}},
        {160, DxfStreamValue(std::int64_t{1}), {0xA0, 0x00, 1, 0, 0, 0, 0, 0, 0, 0}},
        {5, DxfStreamValue(std::uint64_t{0x2A5}), {0x05, 0x00, '2', 'A', '5', 0x00}},
        {310, DxfStreamValue(std::vector<std::uint8_t>{0xAB, 0xCD}), {0x36, 0x01, 0x02, 0xAB, 0xCD}},
    };
    for (const auto& c : cases) {
        BinaryFixture f;
        f.writer.Write(c.code, c.value);
        EXPECT_EQ(f.Body(), c.bytes) << c.code;
    }
}

TEST(DxfBinaryStream, LongChunksGoOutInPieces) {
    BinaryFixture f;
    f.writer.Write(310, std::vector<std::uint8_t>(300, 0x11));
    const auto body = f.Body();
    // 300 bytes split into 127, 127 and 46. Each piece repeats a three-byte head, two for the code
    // and one for the length, so a piece of 127 takes 130 bytes: the second head starts at 130
    // with 0x36, the low byte of 310, and the third length sits at 262.
    ASSERT_EQ(body.size(), 3u * 3u + 300u);
    EXPECT_EQ(body[2], 127);
    EXPECT_EQ(body[3 + 127], 0x36);
    EXPECT_EQ(body[3 + 127 + 2], 127);
    EXPECT_EQ(body[2 * (3 + 127) + 2], 46);
}

TEST(DxfBinaryStream, UnclassifiedCodeIsRefused) {
    BinaryFixture f;
    try {
        f.writer.Write(85, std::int16_t{1});
        ADD_FAILURE() << "nothing raised";
    } catch (const Draftel::Exceptions::DxfException& error) {
        EXPECT_STREQ(error.what(), "Code: 85 doesn't belong to any GroupCodeValueType");
    }
}

// A record is held back until it ends: kept, its bytes follow what came before; dropped, nothing of
// it reaches the output.
TEST(DxfBinaryStream, RecordsAreWrittenWholeOrNotAtAll) {
    BinaryFixture plain;
    plain.writer.Write(0, DxfStreamValue(std::string("LINE")));
    plain.writer.Write(8, DxfStreamValue(std::string("0")));
    const std::vector<std::uint8_t> expected = plain.Body();

    BinaryFixture f;
    f.writer.BeginRecord();
    f.writer.Write(0, DxfStreamValue(std::string("LINE")));
    f.writer.EndRecord(true);
    f.writer.BeginRecord();
    f.writer.Write(0, DxfStreamValue(std::string("CIRCLE")));
    // 40000 does not fit the 16-bit value that code 70 carries, so the write throws while CIRCLE
    // is already in the open record. EndRecord(false) must still follow to close the record and
    // discard CIRCLE; the 8 pair after it then lands directly behind LINE.
    EXPECT_THROW(f.writer.Write(70, DxfStreamValue(std::int64_t{40000})), Draftel::Exceptions::DxfException);
    f.writer.EndRecord(false);
    f.writer.Write(8, DxfStreamValue(std::string("0")));
    EXPECT_EQ(f.Body(), expected);
}

// Records nest: an inner record is kept or dropped alone, and whatever it keeps goes out with the
// outer record or not at all. Both output forms share the rule.
TEST(DxfStreamRecords, AnInnerRecordIsKeptOrDroppedAlone) {
    struct Case {
        const char* name;
        bool keepInner;
        bool keepOuter;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"both kept", true, true, {"A", "B", "C", "D"}},
        {"inner dropped", false, true, {"A", "B", "D"}},
        {"outer dropped", true, false, {"A", "D"}},
    };
    for (const bool binary : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(binary ? "binary, " : "ASCII, ") + c.name);
            // Runs one writer from start to finish and returns its output. With nested set, the
            // names are ignored and the fixed sequence A, record of B and inner record of C, D is
            // written with the case's keep flags; otherwise the names go out flat as the
            // reference.
            auto write = [&](const std::vector<std::string>& names, bool nested) {
                auto output = std::make_shared<std::ostringstream>();
                std::unique_ptr<DxfStreamWriterBase> writer;
                if (binary) {
                    writer = std::make_unique<DxfBinaryWriter>(output, Vexutil::Text::TextEncoding::Windows1252());
                } else {
                    writer = std::make_unique<DxfAsciiWriter>(output, Vexutil::Text::TextEncoding::Windows1252());
                }
                if (!nested) {
                    for (const auto& name : names) writer->Write(0, DxfStreamValue(name));
                } else {
                    writer->Write(0, DxfStreamValue(std::string("A")));
                    writer->BeginRecord();
                    writer->Write(0, DxfStreamValue(std::string("B")));
                    writer->BeginRecord();
                    writer->Write(0, DxfStreamValue(std::string("C")));
                    writer->EndRecord(c.keepInner);
                    writer->EndRecord(c.keepOuter);
                    writer->Write(0, DxfStreamValue(std::string("D")));
                }
                writer->Flush();
                return output->str();
            };
            EXPECT_EQ(write({}, true), write(c.expected, false));
        }
    }
}

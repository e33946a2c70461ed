/*
 * Feeds hand-built proxy graphics blocks to ProxyGeometryReader and checks how it steps from one
 * command to the next. A block starts with a total size and a command count, and each command then
 * states its own size and type before its body. The tests separate two kinds of failure: a bad
 * body inside a good frame costs one command and one warning, while a bad frame makes the whole
 * read throw. The later string tests place a known number right after a padded string, so that
 * wrong padding shows as a wrong number. Markers serve as cheap neighbours whose index proves
 * where reading resumed.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "ProxyStreamBuilder.h"
#include "draftel/dxf/ProxyGraphics/ProxyGeometryReader.h"
#include "draftel/io/TextEncoding.h"

using namespace Draftel::Entities::ProxyGraphics;
using Draftel::ACadVersion;
using Draftel::IO::ProxyGraphics::ProxyGeometryList;
using Draftel::IO::ProxyGraphics::ProxyGeometryReader;

namespace {

constexpr auto markerType = static_cast<std::int32_t>(GraphicsType::SubentMarker);
constexpr auto polylineType = static_cast<std::int32_t>(GraphicsType::Polyline);
constexpr auto text2Type = static_cast<std::int32_t>(GraphicsType::Text2);
constexpr std::int32_t intMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t intMax = std::numeric_limits<std::int32_t>::max();

ProxyBytes marker(std::int32_t index) { return ProxyBytes().Int(index); }

// A read that throws never yields this struct, so both lists always describe a completed read.
struct ReadOutcome {
    ProxyGeometryList geometries;
    std::vector<std::string> warnings;
};

// Runs one read as AC1018 and collects the warning texts. The handler writes into the local
// outcome by reference, which holds because the reader does not outlive this function. Exceptions
// pass through to the caller, and BrokenFramingFailsTheWholeBlock depends on that.
ReadOutcome read(const std::vector<std::uint8_t>& bytes, Vexutil::Text::EncodingPtr encoding = nullptr) {
    ReadOutcome outcome;
    ProxyGeometryReader reader(ACadVersion::AC1018, std::move(encoding),
                               [&](const void*, const Draftel::NotificationEventArgs& args) {
                                   EXPECT_EQ(args.NotificationType(), Draftel::NotificationType::Warning);
                                   outcome.warnings.push_back(args.Message());
                               });
    outcome.geometries = reader.ReadGeometries(bytes);
    return outcome;
}

// Any geometry that is not a marker becomes -1 instead of being left out, so comparing with {1, 2}
// also fails when an unexpected primitive was decoded in between.
std::vector<std::int32_t> markers(const ProxyGeometryList& geometries) {
    std::vector<std::int32_t> result;
    for (const auto& geometry : geometries) {
        const auto* m = dynamic_cast<const ProxySubentMarker*>(geometry.get());
        result.push_back(m ? m->MarkerIndex : -1);
    }
    return result;
}

// The stream holds one valid marker in each case, so an empty result can come only from the count.
// The smallest int32 is included because negating it overflows.
TEST(ProxyReaderFraming, CountZeroOrNegativeYieldsNothingWhateverFollows) {
    const ProxyStream stream = ProxyStream().Command(markerType, marker(1));
    EXPECT_TRUE(read(stream.BytesWithCount(0)).geometries.empty());
    EXPECT_TRUE(read(stream.BytesWithCount(-5)).geometries.empty());
    EXPECT_TRUE(read(stream.BytesWithCount(intMin)).geometries.empty());
}

TEST(ProxyReaderFraming, KindsWithoutDecoderAreSkippedSilentlyBySize) {
    // The four skipped commands have bodies of 4, 8, 0 and 4 bytes, so marker 5 is found only if
    // each declared size is honoured, including that of the empty body and the negative type.
    const auto bytes = ProxyStream()
                           .Command(15, ProxyBytes().Int(123456))
                           .Command(0, ProxyBytes().Int(1).Int(2))
                           .Command(39, ProxyBytes())
                           .Command(-3, ProxyBytes().Int(9))
                           .Command(markerType, marker(5))
                           .Bytes();
    const ReadOutcome outcome = read(bytes);
    EXPECT_EQ(markers(outcome.geometries), std::vector<std::int32_t>{5});
    EXPECT_TRUE(outcome.warnings.empty());
}

TEST(ProxyReaderFraming, BodyLongerThanItsDecoderNeedsIsSkippedToItsEnd) {
    // The first marker has 12 body bytes and its decoder needs 4. If reading went on from where
    // the decoder stopped, the first 999 would be taken for the next command's size.
    const auto bytes = ProxyStream()
                           .Command(markerType, ProxyBytes().Int(1).Int(999).Int(999))
                           .Command(markerType, marker(2))
                           .Bytes();
    EXPECT_EQ(markers(read(bytes).geometries), (std::vector<std::int32_t>{1, 2}));
}

// A body shorter than its fields, a string without terminator or a count larger than the body are
// dropped with a Warning; the next command is still read at its declared place.
TEST(ProxyReaderFraming, ShortOrMalformedCommandIsSkippedWithWarningAndReadingGoesOn) {
    struct Case {
        const char* name;
        std::int32_t type;
        ProxyBytes body;
    };
    // Several rows aim at arithmetic rather than plain shortage. Mesh sizes -1 and -1 multiply to
    // 1, which matches the single point present, so the signs need their own check. 1 << 28
    // boundary points of 16 bytes make 2^32 bytes, which wraps to 0 in 32 bits. A face size of
    // INT_MIN has no positive int32 counterpart. The three-byte colour lacks its fourth, method
    // byte.
    const std::vector<Case> cases = {
        {"circle cut short", static_cast<std::int32_t>(GraphicsType::Circle), ProxyBytes().Point(1, 2, 3)},
        {"polyline count beyond the body", polylineType, ProxyBytes().Int(3).Point(0, 0, 0)},
        {"huge polyline count", polylineType, ProxyBytes().Int(intMax).Point(0, 0, 0)},
        {"string without terminator", static_cast<std::int32_t>(GraphicsType::Text),
         ProxyBytes().Point(0, 0, 0).Point(0, 0, 1).Point(1, 0, 0).Double(1).Double(1).Double(0).Raw("abcdefgh")},
        {"odd unicode string", static_cast<std::int32_t>(GraphicsType::UnicodeText),
         ProxyBytes().Point(0, 0, 0).Point(0, 0, 1).Point(1, 0, 0).Double(1).Double(1).Double(0).Byte('a')},
        {"negative mesh size", static_cast<std::int32_t>(GraphicsType::Mesh), ProxyBytes().Int(-1).Int(-1).Point(0, 0, 0).Int(0).Int(0).Int(0)},
        {"huge mesh", static_cast<std::int32_t>(GraphicsType::Mesh), ProxyBytes().Int(intMax).Int(intMax).Int(0)},
        {"shell face of INT_MIN", static_cast<std::int32_t>(GraphicsType::Shell), ProxyBytes().Int(0).Int(5).Int(intMin).Int(0)},
        {"shell face larger than the body", static_cast<std::int32_t>(GraphicsType::Shell), ProxyBytes().Int(0).Int(intMax).Int(intMax - 1)},
        {"clip boundary count beyond the body", static_cast<std::int32_t>(GraphicsType::PushClip),
         ProxyBytes().Point(0, 0, 1).Point(0, 0, 0).Int(1 << 28)},
        {"true colour of three bytes", static_cast<std::int32_t>(GraphicsType::SubentTrueColor), ProxyBytes().Byte(1).Byte(2).Byte(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bad command sits between two markers, at zero-based index 1, which is the number the
        // warning text must name.
        const auto bytes = ProxyStream().Command(markerType, marker(1)).Command(c.type, c.body).Command(markerType, marker(2)).Bytes();
        const ReadOutcome outcome = read(bytes);
        EXPECT_EQ(markers(outcome.geometries), (std::vector<std::int32_t>{1, 2}));
        // This has to be an ASSERT, since the next line indexes the first warning.
        ASSERT_EQ(outcome.warnings.size(), 1u);
        EXPECT_NE(outcome.warnings[0].find("Proxy graphics command 1 of type " + std::to_string(c.type)), std::string::npos)
            << outcome.warnings[0];
    }
}

TEST(ProxyReaderFraming, StringsNeverReadIntoTheNextCommand) {
    // The text's bytes run on into the marker that follows: without a terminator inside its own
    // command the text is dropped, and the marker is still decoded.
    const ProxyBytes text = ProxyBytes().Point(0, 0, 0).Point(0, 0, 1).Point(1, 0, 0).Double(1).Double(1).Double(0).Raw("ab");
    const auto bytes = ProxyStream().Command(static_cast<std::int32_t>(GraphicsType::Text), text).Command(markerType, marker(7)).Bytes();
    const ReadOutcome outcome = read(bytes);
    EXPECT_EQ(markers(outcome.geometries), std::vector<std::int32_t>{7});
    EXPECT_EQ(outcome.warnings.size(), 1u);
}

// A broken frame means nothing after it can be located: the whole block fails and yields nothing.
TEST(ProxyReaderFraming, BrokenFramingFailsTheWholeBlock) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const ProxyStream good = ProxyStream().Command(markerType, marker(1));
    const std::vector<std::uint8_t> whole = ProxyStream().Command(markerType, marker(1)).Command(markerType, marker(2)).Bytes();
    // Cuts two bytes from the second marker's body. The first marker is still complete, yet the
    // read must not return it.
    const std::vector<std::uint8_t> truncatedBody(whole.begin(), whole.end() - 2);
    // A command's size includes the 8 bytes of its own size and type, so a marker is 12 long and
    // 13 reaches one byte past the end. Size 0 would leave the read position where it is, and
    // INT_MAX overflows an int32 once a position is added to it. A count of 2 over one command
    // runs out of data at the second frame.
    const std::vector<Case> cases = {
        {"empty data", {}},
        {"header cut short", {8, 0, 0, 0, 1, 0}},
        {"more commands than data", good.BytesWithCount(2)},
        {"huge count", good.BytesWithCount(intMax)},
        {"last command cut short", truncatedBody},
        {"size below 8", ProxyStream().CommandWithSize(7, markerType, marker(1)).Bytes()},
        {"size 0", ProxyStream().CommandWithSize(0, markerType).Bytes()},
        {"size INT_MIN", ProxyStream().CommandWithSize(intMin, markerType, marker(1)).Bytes()},
        {"size -1", ProxyStream().CommandWithSize(-1, markerType, marker(1)).Bytes()},
        {"size INT_MAX", ProxyStream().CommandWithSize(intMax, markerType, marker(1)).Bytes()},
        {"size past the end", ProxyStream().CommandWithSize(13, markerType, marker(1)).Bytes()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(read(c.bytes), Draftel::Exception);
    }
}

TEST(ProxyReaderFraming, SizeOfExactlyEightIsAnEmptyBody) {
    // Size 8 covers just the size and type fields. Type 28 needs no body, so it decodes to a
    // PopClip without a warning, and the marker behind it makes the second geometry.
    const auto bytes = ProxyStream().CommandWithSize(8, 28).Command(markerType, marker(3)).Bytes();
    const ReadOutcome outcome = read(bytes);
    ASSERT_EQ(outcome.geometries.size(), 2u);
    EXPECT_EQ(outcome.geometries[0]->GraphicsType(), GraphicsType::PopClip);
    EXPECT_TRUE(outcome.warnings.empty());
}

TEST(ProxyReaderFraming, TheTotalSizeInTheHeaderIsNotTrusted) {
    std::vector<std::uint8_t> bytes = ProxyStream().Command(markerType, marker(4)).Bytes();
    // Together with the next line this spoils the first int32 of the block: 0x80 in its top byte
    // makes it negative. The marker must still come out, so the command count and the command
    // sizes alone steer the reading.
    bytes[0] = 0xFF;
    bytes[3] = 0x80;
    EXPECT_EQ(markers(read(bytes).geometries), std::vector<std::int32_t>{4});
}

// Code-page strings of the text-2 command: each is padded to 4 bytes, and the field after it is
// read right after the padding.
TEST(ProxyReaderStrings, CodePageStringsArePaddedToFourBytes) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> textBytes;  // without terminator
        // Null leaves the choice of code page to the reader, which must then decode 0xE9 as
        // U+00E9.
        Vexutil::Text::EncodingPtr encoding;
        std::string expected;
    };
    const auto gbk = Vexutil::Text::TextEncoding::GetPlatformEncoding(936);
    ASSERT_NE(gbk, nullptr);
    const std::vector<Case> cases = {
        {"three bytes, no padding", {'a', 'b', 'c'}, nullptr, "abc"},
        {"four bytes, three padding", {'a', 'b', 'c', 'd'}, nullptr, "abcd"},
        {"empty, three padding", {}, nullptr, ""},
        {"two double-byte characters", {0xD6, 0xD0, 0xCE, 0xC4}, gbk, "\u4E2D\u6587"},
        {"windows-1252 byte", {0xE9}, nullptr, "\u00E9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProxyBytes body;
        body.Point(0, 0, 0).Point(0, 0, 1).Point(1, 0, 0).Bytes(c.textBytes).Byte(0);
        // The terminator counts towards the padded length. "abc" plus its zero fills 4 bytes and
        // gets nothing more, "abcd" plus its zero is 5 and gets three more, and the empty string
        // gets three as well.
        for (std::size_t n = c.textBytes.size() + 1; n % 4 != 0; ++n) body.Byte(0);
        // 41 is the stored text length, unrelated to the real one, so it is recognisable if the
        // padding was consumed correctly. The 1 after it is the raw flag, which works inverted: 1
        // gives IsRaw false and 0 gives true.
        body.Int(41).Int(1).Double(1).Double(1).Double(0).Double(0).Int(0).Int(0).Int(0).Int(0).Int(0);
        body.Raw("f").Byte(0).Byte(0).Byte(0).Raw("bigf").Byte(0).Byte(0).Byte(0).Byte(0);
        const ReadOutcome outcome = read(ProxyStream().Command(text2Type, body).Bytes(), c.encoding);
        ASSERT_EQ(outcome.geometries.size(), 1u);
        const auto& text = dynamic_cast<const ProxyText2&>(*outcome.geometries[0]);
        EXPECT_EQ(text.Text, c.expected);
        EXPECT_EQ(text.TextLength, 41);
        EXPECT_FALSE(text.IsRaw);
        EXPECT_EQ(text.FontFilename, "f");
        EXPECT_EQ(text.BigFontFilename, "bigf");
    }
}

TEST(ProxyReaderStrings, UnicodeStringsArePaddedByTheirUnitCount) {
    struct Case {
        std::u16string text;
        // Zero bytes needed after the terminator to reach a multiple of 4. "ab" takes 4 + 2 bytes
        // and needs 2, while "abc" takes 6 + 2 and needs none.
        int padding;
    };
    for (const Case& c : {Case{u"ab", 2}, Case{u"abc", 0}, Case{u"", 2}, Case{u"\u4E2D", 0}}) {
        ProxyBytes body;
        body.Point(0, 0, 0).Point(0, 0, 1).Point(1, 0, 0);
        // Units are stored low byte first.
        for (char16_t unit : c.text) body.Byte(static_cast<std::uint8_t>(unit & 0xFF)).Byte(static_cast<std::uint8_t>(unit >> 8));
        body.Byte(0).Byte(0);
        for (int i = 0; i < c.padding; ++i) body.Byte(0);
        body.Int(9).Int(0);  // TextLength and raw flag right after the padding
        body.Double(2).Double(1).Double(0).Double(0).Int(0).Int(0).Int(0).Int(0).Int(0);
        // Four integers of the font descriptor, then 12 zero bytes for three empty strings, each a
        // 2-byte terminator plus 2 bytes of padding.
        body.Int(0).Int(0).Int(0).Int(0).Byte(0).Byte(0).Byte(0).Byte(0).Byte(0).Byte(0).Byte(0).Byte(0).Byte(0).Byte(0).Byte(0).Byte(0);
        const ReadOutcome outcome = read(ProxyStream().Command(static_cast<std::int32_t>(GraphicsType::UnicodeText2), body).Bytes());
        ASSERT_EQ(outcome.geometries.size(), 1u);
        const auto& text = dynamic_cast<const ProxyUnicodeText2&>(*outcome.geometries[0]);
        EXPECT_EQ(text.TextLength, 9);
        EXPECT_TRUE(text.IsRaw);
        EXPECT_EQ(text.Height, 2);
    }
}

}  // namespace

namespace {

TEST(ProxyReaderFraming, ContainedReadTurnsABrokenBlockIntoOneWarning) {
    // A size of INT_MIN breaks the frame, which ReadGeometries would answer with an exception.
    const auto broken = ProxyStream().CommandWithSize(std::numeric_limits<std::int32_t>::min(), 19, ProxyBytes().Int(1)).Bytes();
    std::vector<std::string> warnings;
    // TryReadGeometries reports the failure through this handler and attaches the caught
    // exception, which the per-command warnings are not checked for.
    const ProxyGeometryReader reader(ACadVersion::AC1018, nullptr, [&](const void*, const Draftel::NotificationEventArgs& args) {
        EXPECT_EQ(args.NotificationType(), Draftel::NotificationType::Warning);
        EXPECT_TRUE(args.Exception());
        warnings.push_back(args.Message());
    });
    EXPECT_TRUE(reader.TryReadGeometries(broken, "entity 2A").empty());
    ASSERT_EQ(warnings.size(), 1u);
    // Searching backwards from position 0 can match at the very start only, so this is a prefix
    // test; the text after the colon stays open.
    EXPECT_EQ(warnings[0].rfind("The proxy graphics of entity 2A could not be read and were left out: ", 0), 0u) << warnings[0];

    // The same reader goes on working after a failure, and a good block adds no warning to the one
    // already there.
    const auto good = ProxyStream().Command(19, ProxyBytes().Int(1)).Bytes();
    EXPECT_EQ(reader.TryReadGeometries(good, "entity 2B").size(), 1u);
    EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace

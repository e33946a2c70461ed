/*
 * Checks how bytes turn into UTF-8 text and back for the code pages a drawing may name.
 * TextEncoding hands out an encoding by number or by CodePage member, while CadUtils adds the
 * lookup by drawing name or index and has fallbacks of its own. The tests compare exact bytes, so
 * they also fix what stands in for data that cannot be converted: U+FFFD when decoding, a question
 * mark when encoding. Lookups may return an empty pointer, so a caller has to test the result of
 * GetPlatformEncoding and TextEncoding::GetListedEncoding before using it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draftel/CadUtils.h"
#include "draftel/io/TextEncoding.h"
#include "draftel/io/UnicodeEncodings.h"
#include "draftel/io/Utf8.h"

using namespace Vexutil::Text;
using Draftel::CadUtils;

namespace {

// Takes ints so that hex numbers and character literals can stand in one list; the cast keeps the
// low eight bits of each.
std::vector<std::uint8_t> bytesOf(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

// The size is counted in code points, not in UTF-8 bytes: 256 of them mean that no byte was
// dropped or merged with its neighbour. Encoding back to the same list shows that no two bytes
// share a character, the unassigned ones included.
TEST(Windows1252, RoundTripsAll256Bytes) {
    const auto encoding = TextEncoding::Windows1252();
    std::vector<std::uint8_t> all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    const std::string text = encoding->Decode(all);
    EXPECT_EQ(Utf8::ToCodePoints(text).size(), 256u);
    EXPECT_EQ(encoding->Encode(text), all);
    EXPECT_EQ(encoding->EncodingName(), "Windows-1252");
    EXPECT_EQ(encoding->CodePageNumber(), 1252);
}

TEST(Windows1252, ReassignedAndUnassignedCharacters) {
    const auto encoding = TextEncoding::Windows1252();
    // Byte 0x80 belongs to the euro sign, so U+0080 has no byte left and becomes a question mark,
    // whereas the unassigned byte 0x81 decodes to the control character of the same number.
    EXPECT_EQ(encoding->Encode("\u20AC"), bytesOf({0x80}));
    EXPECT_EQ(encoding->Encode("\u0080"), bytesOf({'?'}));
    EXPECT_EQ(encoding->Decode(bytesOf({0x81})), "\u0081");
    // One question mark stands for one code point, whatever its length: the first character takes
    // three UTF-8 bytes and the second four, yet two bytes come out.
    EXPECT_EQ(encoding->Encode("\u4E2D\U0001F600"), bytesOf({'?', '?'}));
    EXPECT_EQ(encoding->Decode(bytesOf({0x9F, 0xE9})), "\u0178\u00E9");
}

// A pair that must hold in both directions: bytes decode to exactly this UTF-8 text, and the text
// encodes to exactly these bytes.
struct CodePageCase {
    int codePage;
    std::vector<std::uint8_t> bytes;
    std::string text;
};

TEST(CodePages, DecodeAndEncodeTable) {
    // The East Asian rows use two bytes per character, and the second row mixes in a single-byte
    // one: five bytes give three characters, so the decoder has to find the boundaries itself.
    const CodePageCase cases[] = {
        {936, bytesOf({0xC4, 0xE3, 0xBA, 0xC3}), "你好"},
        {936, bytesOf({0xD6, 0xD0, 0xCE, 0xC4, 0x41}), "中文A"},
        {936, bytesOf({0xB9, 0xA4, 0xD2, 0xD5, 0xB9, 0xE6, 0xB3, 0xCC}), "工艺规程"},
        {932, bytesOf({0x82, 0xA0, 0x93, 0xFA, 0x96, 0x7B}), "あ日本"},
        {949, bytesOf({0xC7, 0xD1, 0xB1, 0xB9}), "한국"},
        {950, bytesOf({0xA4, 0xA4, 0xA4, 0xE5}), "中文"},
        {1251, bytesOf({0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2}), "Привет"},
        {1252, bytesOf({0x80, 0xE9}), "€é"},
        {437, bytesOf({0x82, 0xB0}), "é░"},
    };
    for (const auto& c : cases) {
        const auto encoding = TextEncoding::GetPlatformEncoding(c.codePage);
        // An empty pointer must not be dereferenced below; the assertion ends the whole test, so
        // the rows after a missing page are not tried.
        ASSERT_TRUE(encoding) << c.codePage;
        EXPECT_EQ(encoding->Decode(c.bytes), c.text) << c.codePage;
        EXPECT_EQ(encoding->Encode(c.text), c.bytes) << c.codePage;
    }
}

TEST(CodePages, UndecodableBytesBecomeReplacementCharacter) {
    const auto gbk = TextEncoding::GetPlatformEncoding(936);
    ASSERT_TRUE(gbk);
    // 0xFF is no lead byte; a lead byte at the very end is incomplete.
    EXPECT_EQ(gbk->Decode(bytesOf({0x41, 0xFF, 0x42})), "A\uFFFDB");
    EXPECT_EQ(gbk->Decode(bytesOf({0x41, 0xC4})), "A\uFFFD");
    const auto utf8 = TextEncoding::GetPlatformEncoding(65001);
    // 0xC3 opens a two-byte sequence, but 0x28 cannot continue it. Only 0xC3 is replaced and 0x28
    // is read afresh as an opening parenthesis; 0xFF can never occur in UTF-8 and is replaced on
    // its own.
    EXPECT_EQ(utf8->Decode(bytesOf({0x61, 0xC3, 0x28, 0xFF})), "a\uFFFD(\uFFFD");
    // Texts of ASCII bytes alone, control characters and NUL included, come out as they are; one
    // byte above 0x7F at the end still takes the decoding road.
    EXPECT_EQ(utf8->Decode(bytesOf({0x41, 0x00, 0x0A, 0x7F})), std::string("A\0\n\x7F", 4));
    EXPECT_EQ(utf8->Decode(bytesOf({0x41, 0x42, 0x80})), "AB\uFFFD");
    EXPECT_EQ(utf8->Decode(bytesOf({})), "");
    const auto utf16 = TextEncoding::GetPlatformEncoding(1200);
    // Low byte first, 0x3D 0xD8 is the unit 0xD83D, a high surrogate without its partner. It is
    // replaced alone, and the unit after it survives as A.
    EXPECT_EQ(utf16->Decode(bytesOf({0x3D, 0xD8, 0x41, 0x00})), "\uFFFDA");
    // The pair 0xD83D 0xDE00 joins to 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
    EXPECT_EQ(utf16->Decode(bytesOf({0x3D, 0xD8, 0x00, 0xDE})), "\U0001F600");
}

TEST(CodePages, UnencodableCharactersBecomeQuestionMarks) {
    const auto dos437 = TextEncoding::GetPlatformEncoding(437);
    ASSERT_TRUE(dos437);
    EXPECT_EQ(dos437->Encode("a\u4E2Db"), bytesOf({'a', '?', 'b'}));
    const auto ascii = TextEncoding::GetPlatformEncoding(20127);
    EXPECT_EQ(ascii->Encode("\u00E9x"), bytesOf({'?', 'x'}));
    // The ASCII page does not guess at bytes above 0x7F, although 0xE9 is a letter in
    // Windows-1252.
    EXPECT_EQ(ascii->Decode(bytesOf({0xE9})), "\uFFFD");
}

TEST(CodePages, Utf16RoundTripsSupplementaryCharacters) {
    // The constructor flag chooses the byte order: false puts the low byte of a unit first, true
    // the high byte.
    const Utf16Encoding little(false);
    const Utf16Encoding big(true);
    // One unit for the letter and two for the surrogate pair make six bytes; no byte order mark is
    // put in front.
    EXPECT_EQ(little.Encode("A\U0001F600"), bytesOf({0x41, 0, 0x3D, 0xD8, 0x00, 0xDE}));
    EXPECT_EQ(big.Decode(big.Encode("中\U0001F600")), "中\U0001F600");
}

TEST(CodePages, PagesMissingFromThePlatformFallBackToWindows1252) {
    EXPECT_FALSE(TextEncoding::GetPlatformEncoding(720));
    EXPECT_FALSE(TextEncoding::GetPlatformEncoding(10010));
    EXPECT_FALSE(TextEncoding::GetPlatformEncoding(4711));
    // Two fallbacks must be kept apart: a known name whose page the platform lacks gives 1252,
    // while an unknown name gives 65001.
    EXPECT_EQ(CadUtils::GetListedEncoding("dos720")->CodePageNumber(), 1252);
    EXPECT_EQ(CadUtils::GetListedEncoding("mac-roman")->CodePageNumber(), 1252);
    EXPECT_EQ(CadUtils::GetListedEncoding("ANSI_936")->CodePageNumber(), 936);
    // A name outside the table asks for the platform default.
    EXPECT_EQ(CadUtils::GetListedEncoding("no such page")->CodePageNumber(), 65001);
}

TEST(CodePages, EveryPageTheDrawingTablesNameIsServed) {
    const std::vector<int> missingOnPlatform = {720, 10010};
    // The indexes just outside this range, 0 and 45, yield CodePage::Unknown. The check does not
    // stop the loop, so one run reports all the pages that are not served.
    for (int index = 1; index <= 44; ++index) {
        const auto page = static_cast<int>(CadUtils::GetCodePage(index));
        EXPECT_TRUE(TextEncoding::GetPlatformEncoding(page)) << "DWG code page index " << index << " = " << page;
    }
    for (const char* name : {"gb2312", "kcs5601", "big5", "johab", "dos437", "dos737", "dos775", "dos866",
                             "ansi_874", "ansi_1250", "ansi_1258", "iso8859-10", "iso885913", "iso885915"}) {
        const auto page = static_cast<int>(CadUtils::GetCodePage(std::string_view(name)));
        EXPECT_TRUE(TextEncoding::GetPlatformEncoding(page)) << name;
    }
}

// Three outcomes are possible here: the page itself, UTF-8 for Unknown, Iso885910 and a number
// outside the enumeration, or an empty pointer for members such as Ibm037.
TEST(CodePages, ListedEncodingWithoutExtendedPages) {
    EXPECT_EQ(TextEncoding::GetListedEncoding(CodePage::Windows1252)->CodePageNumber(), 1252);
    EXPECT_EQ(TextEncoding::GetListedEncoding(CodePage::Usascii)->CodePageNumber(), 20127);
    EXPECT_EQ(TextEncoding::GetListedEncoding(CodePage::Utf8)->CodePageNumber(), 65001);
    EXPECT_EQ(TextEncoding::GetListedEncoding(CodePage::Utf7)->CodePageNumber(), 65000);
    EXPECT_EQ(TextEncoding::GetListedEncoding(CodePage::Unknown)->CodePageNumber(), 65001);
    EXPECT_EQ(TextEncoding::GetListedEncoding(CodePage::Iso885910)->CodePageNumber(), 65001);
    EXPECT_EQ(TextEncoding::GetListedEncoding(static_cast<CodePage>(4711))->CodePageNumber(), 65001);
    EXPECT_FALSE(TextEncoding::GetListedEncoding(CodePage::Ibm037));
    EXPECT_FALSE(TextEncoding::GetListedEncoding(CodePage::Gb2312));
}

TEST(CodePageTables, MembersAreTheEnumerationsNumbers) {
    // The first, last and a middle member, and numbers just beside them.
    for (const int member : {0, 37, 1251, 20127, 65001}) EXPECT_TRUE(Vexutil::Text::IsCodePageMember(member)) << member;
    // The enumeration has gaps, so comparing with its first and last number would not do: 1 and 36
    // lie between 0 and 65001 but are no members.
    for (const int other : {-1, 1, 36, 38, 1259, 65002, 4711}) EXPECT_FALSE(Vexutil::Text::IsCodePageMember(other)) << other;
}

TEST(CodePageTables, NamesAndNumbers) {
    EXPECT_EQ(CadUtils::GetCodePage(std::string_view("ANSI_1252")), CodePage::Windows1252);
    EXPECT_EQ(CadUtils::GetCodePage(std::string_view("nothing")), CodePage::Unknown);
    // Names and members do not pair up one to one: this name leads to Xmacromanian, and Macintosh
    // has no name at all. GetCodePageName therefore returns an optional that callers must test.
    EXPECT_EQ(CadUtils::GetCodePage(std::string_view("mac-roman")), CodePage::Xmacromanian);
    EXPECT_EQ(CadUtils::GetCodePageName(CodePage::Windows1252), "ansi_1252");
    EXPECT_EQ(CadUtils::GetCodePageName(CodePage::Iso885915), "iso885915");
    EXPECT_EQ(CadUtils::GetCodePageName(CodePage::Shift_jis), "dos932");
    EXPECT_EQ(CadUtils::GetCodePageName(CodePage::Xmacromanian), "mac-roman");
    EXPECT_EQ(CadUtils::GetCodePageName(CodePage::Macintosh), std::nullopt);
    EXPECT_EQ(CadUtils::GetCodePageName(CodePage::Utf16), std::nullopt);
    EXPECT_EQ(CadUtils::GetCodePage(0), CodePage::Unknown);
    EXPECT_EQ(CadUtils::GetCodePage(30), CodePage::Windows1252);
    EXPECT_EQ(CadUtils::GetCodePage(44), CodePage::Windows1258);
    EXPECT_EQ(CadUtils::GetCodePage(45), CodePage::Unknown);
    EXPECT_EQ(CadUtils::GetCodePage(-1), CodePage::Unknown);
}

TEST(Utf8Helpers, Utf16LengthCountsSurrogatePairs) {
    // The letter and the Chinese character take one unit each and the emoji two, which makes 4 for
    // three code points.
    EXPECT_EQ(Utf8::Utf16Length("a中\U0001F600"), 4u);
}

}  // namespace

/*
 * Checks how the DWG bit readers keep their cursor: where a read leaves the position, what happens
 * to a partly read byte when the position moves, and how string data is found backwards from a
 * flag bit. Position counts fetched bytes and PositionInBits counts consumed bits, so many tests
 * check both. Readers are built inside the tests over short byte vectors, and the flag tests make
 * their input with the project's own bit writer. The last tests cover which reader class a file
 * version gets and which versions are refused.
 */
#include <typeinfo>

#include "BitStreamHarness.h"
#include "draftel/Exceptions.h"
#include "draftel/Exceptions/CadNotSupportedException.h"
#include "draftel/Exceptions/DwgException.h"
#include "draftel/io/dwg/streams/DwgStreamReaderAC12.h"
#include "draftel/io/dwg/streams/DwgStreamReaderAC15.h"
#include "draftel/io/dwg/streams/DwgStreamReaderAC18.h"
#include "draftel/io/dwg/streams/DwgStreamReaderAC21.h"
#include "draftel/io/dwg/streams/DwgStreamReaderAC24.h"
#include "draftel/io/TextEncoding.h"

namespace BitStreamHarness {
namespace {

using Draftel::EndOfStreamException;
using Draftel::Exceptions::DwgException;
using Draftel::IO::HugeMemoryStream;
using Draftel::IO::DWG::DwgStreamReaders::DwgStreamReaderBase;

const Bytes sample{0xB5, 0x3C, 0xE1, 0x07, 0x9A, 0x42};

// Bit 16 is the start of byte 2, and with no bits pending Position stays 2 until the first read.
// From then on it is one past the byte in use: 3 fetched bytes with 1 bit used give (3 - 1) * 8 +
// 1 = 17.
TEST(BitCursor, AlignedBitPositionFetchesNothingUntilTheNextRead) {
    auto r = readerOver(ACadVersion::AC1015, sample);
    r->SetPositionInBits(16);
    EXPECT_EQ(r->Position(), 2);
    EXPECT_EQ(r->BitShift(), 0);
    EXPECT_EQ(r->PositionInBits(), 16);
    EXPECT_TRUE(r->ReadBit());  // 0xE1
    EXPECT_EQ(r->Position(), 3);
    EXPECT_EQ(r->PositionInBits(), 17);
}

TEST(BitCursor, UnalignedBitPositionFetchesItsByteAtOnce) {
    auto r = readerOver(ACadVersion::AC1015, sample);
    r->SetPositionInBits(19);
    EXPECT_EQ(r->Position(), 3);
    EXPECT_EQ(r->BitShift(), 3);
    EXPECT_EQ(r->PositionInBits(), 19);
    // 0xE1 0x07 from bit 3: 00001 00000111 -> byte 0x08, then 0x3 in the low bits
    EXPECT_EQ(r->ReadByte(), 0x08);
    EXPECT_EQ(r->PositionInBits(), 27);
}

TEST(BitCursor, SettingTheBytePositionDropsThePartialByte) {
    auto r = readerOver(ACadVersion::AC1015, sample);
    r->ReadBit();
    r->ReadBit();
    r->SetPosition(4);
    EXPECT_EQ(r->BitShift(), 0);
    EXPECT_EQ(r->ReadByte(), 0x9A);
}

// Six bits and two more end exactly on a byte boundary. The shift has to wrap to 0 without loading
// byte 1, or Position would be 2.
TEST(BitCursor, TwoBitsAtShiftSixEndAlignedWithoutFetching) {
    auto r = readerOver(ACadVersion::AC1015, sample);
    for (int k = 0; k < 6; ++k) r->ReadBit();
    EXPECT_EQ(r->Read2Bits(), 0x1);  // the last two bits of 0xB5
    EXPECT_EQ(r->BitShift(), 0);
    EXPECT_EQ(r->Position(), 1);
}

TEST(BitCursor, AdvanceKeepsTheBitOffset) {
    auto r = readerOver(ACadVersion::AC1015, sample);
    r->SetPositionInBits(4);
    r->Advance(2);
    EXPECT_EQ(r->PositionInBits(), 4 + 16);
    EXPECT_EQ(r->ReadByte(), 0x10);  // low nibble of 0xE1, high nibble of 0x07
    r->SetPosition(0);
    r->Advance(1);
    EXPECT_EQ(r->Position(), 1);
    // A count of 0 still moves on by one byte here, from 1 to 2.
    r->Advance(0);
    EXPECT_EQ(r->Position(), 2);
}

TEST(BitCursor, AdvancePastTheEndIsRefused) {
    auto r = readerOver(ACadVersion::AC1015, sample);
    EXPECT_THROW(r->Advance(100), EndOfStreamException);
}

// Bit 13 lies in byte 1. Its three unread bits are skipped, then bytes 2 and 3 are read as a
// little-endian short, so 0xE1 0x07 gives 0x07E1.
TEST(BitCursor, ResetShiftDropsThePartialByteAndReadsTheCrc) {
    auto r = readerOver(ACadVersion::AC1015, sample);
    r->SetPositionInBits(13);
    EXPECT_EQ(r->ResetShift(), 0x07E1);
    EXPECT_EQ(r->BitShift(), 0);
    EXPECT_EQ(r->Position(), 4);
}

TEST(BitCursor, PositionsOutsideTheStreamAreRefused) {
    auto r = readerOver(ACadVersion::AC1015, sample);
    EXPECT_THROW(r->SetPosition(-1), DwgException);
    EXPECT_THROW(r->SetPosition(7), DwgException);
    EXPECT_THROW(r->SetPositionInBits(-3), DwgException);
    EXPECT_THROW(r->SetPositionInBits(7 * 8), DwgException);
    // The end itself is a position; reading there fails.
    r->SetPosition(6);
    EXPECT_THROW(r->ReadBit(), EndOfStreamException);
    // Bit 49 is byte 6 plus one bit. Byte 6 is the end and so an allowed position, but the extra
    // bit needs that byte fetched, hence the end-of-stream error instead of DwgException.
    EXPECT_THROW(r->SetPositionInBits(6 * 8 + 1), EndOfStreamException);
}

struct OverReadCase {
    const char* name;
    // The test reads one bit first, so the reads see the fill shifted by one. 0x04 turns into
    // 0x08, a handle of eight bytes, and 0x3F into 0x7E, whose top bit is clear. With 0xFF, nine
    // bytes would hold three modular short pairs that all ask for more, and the length would be
    // refused before the stream ended.
    std::uint8_t fill;  // the byte the stream is made of
    std::function<void(IDwgStreamReader&)> read;
    friend void PrintTo(const OverReadCase& c, std::ostream* out) { *out << c.name; }
};

class OverRead : public ::testing::TestWithParam<OverReadCase> {};

// Every read that runs past the end of its stream throws the end-of-stream error and touches
// nothing beyond it (ASan checks the second half). The fill makes every coding ask for more bytes.
TEST_P(OverRead, EndsInEndOfStream) {
    const OverReadCase& c = GetParam();
    for (int available : {1, 2, 3, 9}) {
        SCOPED_TRACE(std::to_string(available) + " bytes");
        Bytes data(static_cast<std::size_t>(available), c.fill);
        auto r = readerOver(ACadVersion::AC1018, data);
        r->ReadBit();  // unaligned from here on
        // One call may succeed while bytes are left, so the read repeats until it throws. A read
        // that neither used up bits nor threw would keep this loop running forever.
        EXPECT_THROW(for (;;) c.read(*r), EndOfStreamException);
    }
}

// HugeBytes asks for 2^40 bytes and must fail with the same end-of-stream error, not with a failed
// allocation. The last argument builds test names from the case names, which therefore have to be
// unique.
INSTANTIATE_TEST_SUITE_P(
    Truncated, OverRead,
    ::testing::Values(
            OverReadCase{"Byte", 0xFF, [](auto& r) { r.ReadByte(); }},
            OverReadCase{"Bytes", 0xFF, [](auto& r) { r.ReadBytes(4); }},
            OverReadCase{"HugeBytes", 0xFF, [](auto& r) { r.ReadBytes(std::int64_t{1} << 40); }},
            OverReadCase{"Short", 0xFF, [](auto& r) { r.ReadShort(); }},
            OverReadCase{"Int", 0xFF, [](auto& r) { r.ReadInt(); }},
            OverReadCase{"Double", 0xFF, [](auto& r) { r.ReadDouble(); }},
            OverReadCase{"BitShort", 0xFF, [](auto& r) { r.ReadBitShort(); }},
            OverReadCase{"BitLongLong", 0xFF, [](auto& r) { r.ReadBitLongLong(); }},
            OverReadCase{"DefaultDouble", 0xFF, [](auto& r) { r.ReadBitDoubleWithDefault(1.0); }},
            OverReadCase{"ModularChar", 0xFF, [](auto& r) { r.ReadModularChar(); }},
            OverReadCase{"SignedModularChar", 0xFF, [](auto& r) { r.ReadSignedModularChar(); }},
            OverReadCase{"ModularShort", 0x3F, [](auto& r) { r.ReadModularShort(); }},
            OverReadCase{"HandleBytes", 0x04, [](auto& r) { r.HandleReference(); }},
            OverReadCase{"Sentinel", 0xFF, [](auto& r) { r.ReadSentinel(); }},
            OverReadCase{"VariableText", 0xFF, [](auto& r) { r.ReadVariableText(); }},
            OverReadCase{"TextUnicode", 0x3F, [](auto& r) { r.ReadTextUnicode(); }},
            OverReadCase{"ResetShift", 0xFF, [](auto& r) { r.ResetShift(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Builds an object's bits the way R2007+ files end them: [string data][size][flag], with the flag
// bit at `flagBit`.
struct FlaggedObject {
    Bytes data;
    std::int64_t flagBit = 0;
    std::int64_t stringStart = 0;
};

FlaggedObject flaggedObject(int leadingBits, std::int64_t stringBits, bool withHighWord) {
    FlaggedObject object;
    Draftel::IO::DWG::DwgStreamWriterBase w(object.data, nullptr);
    for (int k = 0; k < leadingBits; ++k) w.WriteBit(true);
    object.stringStart = leadingBits;
    for (std::int64_t k = 0; k < stringBits; ++k) w.WriteBit(k % 3 == 0);
    if (withHighWord) {
        // The high part is written first because the reader works backwards and meets the word
        // next to the flag first. That low word holds 15 bits of the size, and its top bit says
        // that another word lies before it. A size of 32785 becomes 1 and 0x8011, since (1 << 15)
        // + 17 is 32785.
        rs(w, static_cast<std::int16_t>(stringBits >> 15));
        rs(w, static_cast<std::int16_t>((stringBits & 0x7FFF) | 0x8000));
    } else {
        rs(w, static_cast<std::int16_t>(stringBits));
    }
    object.flagBit = static_cast<std::int64_t>(object.data.size()) * 8 + w.BitShift();
    w.WriteBit(true);
    w.WriteSpearShift();
    return object;
}

TEST(StringDataFlag, OneWordSizeLeadsToTheStringData) {
    const auto object = flaggedObject(5, 40, false);
    auto r = readerOver(ACadVersion::AC1021, object.data);
    // The flag is bit 5 + 40 + 16 = 61, so the size word starts at bit 45, and 45 - 40 leads back
    // to bit 5.
    EXPECT_EQ(r->SetPositionByFlag(object.flagBit), object.stringStart);
    EXPECT_EQ(r->PositionInBits(), object.stringStart);
    EXPECT_FALSE(r->IsEmpty());
    EXPECT_TRUE(r->ReadBit());  // the first string bit
}

TEST(StringDataFlag, HighBitOfTheSizeAddsASecondWord) {
    const auto object = flaggedObject(3, 0x8000 + 17, true);
    auto r = readerOver(ACadVersion::AC1024, object.data);
    EXPECT_EQ(r->SetPositionByFlag(object.flagBit), object.stringStart);
    EXPECT_EQ(r->PositionInBits(), object.stringStart);
}

TEST(StringDataFlag, ZeroFlagMeansNoStringData) {
    Bytes data{0x12, 0x34, 0x00};
    auto r = readerOver(ACadVersion::AC1021, data);
    // Bit 17 lies in the zero byte. The flag position itself is returned and the reader is left at
    // the end of the stream, so a later text read fails instead of taking object bits for
    // characters.
    EXPECT_EQ(r->SetPositionByFlag(17), 17);
    EXPECT_TRUE(r->IsEmpty());
    EXPECT_EQ(r->Position(), 3);
    EXPECT_EQ(r->BitShift(), 0);
    EXPECT_THROW(r->ReadBit(), EndOfStreamException);
    EXPECT_THROW(r->ReadVariableText(), EndOfStreamException);
}

// A reader started again over another record reads it as a new reader would: no partial byte, no
// empty-string flag and no encoding of the record before.
TEST(BitCursor, ResetStartsAgainOverTheNewStreamAsANewReader) {
    Bytes data{0x12, 0x34, 0x00};
    auto r = readerOver(ACadVersion::AC1021, data);
    r->SetEncoding(Vexutil::Text::TextEncoding::Windows1252());
    r->SetPositionByFlag(17);
    ASSERT_TRUE(r->IsEmpty());
    r->Reset(HugeMemoryStream(Bytes(sample)), nullptr);
    auto fresh = readerOver(ACadVersion::AC1021, sample);
    EXPECT_FALSE(r->IsEmpty());
    EXPECT_EQ(r->Position(), 0);
    EXPECT_EQ(r->Encoding()->CodePageNumber(), fresh->Encoding()->CodePageNumber());
    // Guards the comparison above: if a new reader started with 1252, equal code pages would prove
    // nothing about Reset.
    EXPECT_NE(r->Encoding()->CodePageNumber(), 1252);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(r->ReadBit(), fresh->ReadBit());
    EXPECT_EQ(r->ReadByte(), fresh->ReadByte());
    EXPECT_EQ(r->PositionInBits(), fresh->PositionInBits());
    // Partway into a byte, a reset drops the partial byte too.
    r->Reset(HugeMemoryStream(Bytes{0xFF, 0x00}), nullptr);
    EXPECT_EQ(r->BitShift(), 0);
    EXPECT_EQ(r->ReadByte(), 0xFF);
}

TEST(StringDataFlag, SizeReachingBeforeTheStreamIsRefused) {
    // Claim more string bits than lie before the size word.
    Bytes data;
    Draftel::IO::DWG::DwgStreamWriterBase w(data, nullptr);
    w.WriteByte(0);
    // The size word covers bits 8 to 23 and the flag is bit 24, so only 8 bits lie before it for a
    // claimed 100. Its low byte 0x64 is 01100100, which also makes bit 9 a set flag for the last
    // check.
    rs(w, 100);
    w.WriteBit(true);
    w.WriteSpearShift();
    auto r = readerOver(ACadVersion::AC1021, data);
    EXPECT_THROW(r->SetPositionByFlag(24), DwgException);
    // A flag position from a damaged file that lies outside the stream.
    EXPECT_THROW(r->SetPositionByFlag(1000), DwgException);
    // A set flag so close to the start that the size word would begin before bit 0.
    EXPECT_THROW(r->SetPositionByFlag(9), DwgException);
}

TEST(StreamHandler, EachVersionGetsTheReaderOfItsStep) {
    const std::vector<std::pair<ACadVersion, const std::type_info*>> table = {
        {ACadVersion::AC1012, &typeid(Draftel::IO::DWG::DwgStreamReaderAC12)},
        {ACadVersion::AC1014, &typeid(Draftel::IO::DWG::DwgStreamReaderAC12)},
        {ACadVersion::AC1015, &typeid(Draftel::IO::DWG::DwgStreamReaderAC15)},
        {ACadVersion::AC1018, &typeid(Draftel::IO::DWG::DwgStreamReaderAC18)},
        {ACadVersion::AC1021, &typeid(Draftel::IO::DWG::DwgStreamReaderAC21)},
        {ACadVersion::AC1024, &typeid(Draftel::IO::DWG::DwgStreamReaderAC24)},
        {ACadVersion::AC1027, &typeid(Draftel::IO::DWG::DwgStreamReaderAC24)},
        {ACadVersion::AC1032, &typeid(Draftel::IO::DWG::DwgStreamReaderAC24)},
    };
    for (const auto& [version, type] : table) {
        auto reader = DwgStreamReaderBase::GetStreamHandler(version, HugeMemoryStream(Bytes{1}));
        // typeid has to be given the object and not the pointer to yield the dynamic type. The
        // match is exact, so a class derived from the expected one fails too.
        const auto& object = *reader;
        EXPECT_EQ(typeid(object), *type) << Draftel::ToString(version);
    }
}

TEST(StreamHandler, StartsAtTheStreamPositionWithTheGivenEncoding) {
    HugeMemoryStream stream(Bytes{0x01, 0x02, 0x03});
    stream.SetPosition(2);
    const auto encoding = Vexutil::Text::TextEncoding::Windows1252();
    auto reader = DwgStreamReaderBase::GetStreamHandler(ACadVersion::AC1015, stream, encoding);
    EXPECT_EQ(reader->Encoding(), encoding);
    EXPECT_EQ(reader->ReadByte(), 0x03);
    auto fromStart = DwgStreamReaderBase::GetStreamHandler(ACadVersion::AC1015, stream, nullptr, true);
    EXPECT_EQ(fromStart->ReadByte(), 0x01);
    auto plain = DwgStreamReaderBase::GetStreamHandler(ACadVersion::AC1015, HugeMemoryStream(Bytes{}));
    // Without an encoding the reader falls back to UTF-8, code page 65001. An empty stream is
    // accepted here; only a read from it would fail.
    EXPECT_EQ(plain->Encoding()->CodePageNumber(), 65001);
}

TEST(StreamHandler, OldAndUnknownVersionsAreRefused) {
    using Draftel::Exceptions::CadNotSupportedException;
    // An enumerator that has no reader is named in the message. A number cast to the enum without
    // matching an enumerator has no name to print and gets the other text.
    const std::vector<std::pair<ACadVersion, std::string>> table = {
        {ACadVersion::AC1009, "File version not supported: AC1009"},
        {ACadVersion::MC0_0, "File version not supported: MC0_0"},
        {ACadVersion::Unknown, "File version not supported: Unknown"},
        {static_cast<ACadVersion>(20), "File version not recognized"},
        {static_cast<ACadVersion>(34), "File version not recognized"},
        {static_cast<ACadVersion>(-2), "File version not recognized"},
    };
    for (const auto& [version, message] : table) {
        expectFailure<CadNotSupportedException>(
            [&] { DwgStreamReaderBase::GetStreamHandler(version, HugeMemoryStream(Bytes{})); }, message);
    }
}

}  // namespace
}  // namespace BitStreamHarness

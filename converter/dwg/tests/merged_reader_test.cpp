/*
 * Checks a reader that joins three bit streams into one: plain values come from the main stream,
 * texts from the text stream and handle references from the handle stream. The tests write the
 * three streams separately, read through the merged reader and then look at the positions of the
 * single readers to see which one moved. Colours are the mixed case, with numbers from the main
 * stream and names from the text stream. Operations that make sense for one stream only are
 * expected to throw without moving the main reader.
 */
#include "BitStreamHarness.h"
#include "draftel/Exceptions.h"
#include "draftel/io/dwg/streams/DwgMergedReader.h"
#include "draftel/io/TextEncoding.h"

namespace BitStreamHarness {
namespace {

using Draftel::Color;
using Draftel::IO::DWG::DwgMergedReader;

// WriteSpearShift completes the last byte. Many writes end inside a byte, such as a bit short of 2
// + 16 bits, and the remaining bits would otherwise be missing from the data.
Bytes written(const Writes& write) {
    Bytes data;
    Draftel::IO::DWG::DwgStreamWriterBase writer(data, nullptr);
    write(writer);
    writer.WriteSpearShift();
    return data;
}

// Three readers over three different streams, so that a read served by the wrong one shows.
struct ThreeStreams {
    std::unique_ptr<IDwgStreamReader> main, text, handles;
    // Has to stay the last member: members are initialised in the order of their declaration, and
    // this one is built from the three readers above it.
    DwgMergedReader merged;

    ThreeStreams(ACadVersion version, const Writes& mainBits, const Writes& textBits, const Writes& handleBits)
        : main(readerOver(version, written(mainBits))),
          text(readerOver(version, written(textBits))),
          handles(readerOver(version, written(handleBits))),
          merged(*main, *text, *handles) {}
};

TEST(MergedReader, SendsEachKindOfFieldToItsStream) {
    ThreeStreams s(
        ACadVersion::AC1021,
        [](auto& w) {
            w.WriteBitShort(7);
            w.WriteBitDouble(2.5);
            w.WriteBit(true);
            w.WriteByte(0x42);
        },
        [](auto& w) {
            w.WriteBitShort(2);
            // The bit short before it gives the length in characters, not bytes: from R2007 on a
            // character takes two bytes, so 2 stands for these four.
            bytes(w, {'O', 0, 'K', 0});
        },
        [](auto& w) { bytes(w, {0x51, 0x2A, 0x61}); });
    // The reads jump between the streams on purpose: each stream must keep its own place while the
    // others move.
    EXPECT_EQ(s.merged.HandleReference(), 0x2Au);
    EXPECT_EQ(s.merged.ReadVariableText(), "OK");
    EXPECT_EQ(s.merged.ReadBitShort(), 7);
    EXPECT_EQ(s.merged.ReadBitDouble(), 2.5);
    EXPECT_EQ(s.merged.HandleReference(0x2A), 0x2Bu);
    EXPECT_TRUE(s.merged.ReadBit());
    EXPECT_EQ(s.merged.ReadByte(), 0x42);
    EXPECT_EQ(s.merged.PositionInBits(), s.main->PositionInBits());
    // 2 bits of prefix and 8 bits of length for the bit short, then 4 bytes of characters: 42
    // bits.
    EXPECT_EQ(s.text->PositionInBits(), 2 + 8 + 32);
    EXPECT_EQ(s.handles->Position(), 3);
}

TEST(MergedReader, TextsAreEmptyWithoutReadingWhenTheTextStreamIsEmpty) {
    ThreeStreams s(
        ACadVersion::AC1024, [](auto& w) { w.WriteBitShort(1); }, [](auto& w) { bytes(w, {0x00}); },
        [](auto&) {});
    s.text->SetPositionByFlag(0);  // a 0 flag: the object has no strings
    ASSERT_TRUE(s.text->IsEmpty());
    EXPECT_EQ(s.merged.ReadVariableText(), "");
    EXPECT_EQ(s.merged.ReadTextUnicode(), "");
    EXPECT_FALSE(s.merged.IsEmpty());
}

TEST(MergedReader, ColourIndexIsTheLowByteOfTheMainBitShort) {
    ThreeStreams s(
        ACadVersion::AC1021, [](auto& w) { w.WriteBitShort(0x0105); }, [](auto&) {}, [](auto&) {});
    // 0x0105 is 261, and its low byte is 5.
    EXPECT_EQ(s.merged.ReadColorByIndex(), Color(5));
}

TEST(MergedReader, R2004ColourTakesItsNamesFromTheTextStream) {
    ThreeStreams s(
        ACadVersion::AC1021,
        [](auto& w) {
            w.WriteBitShort(0);
            // The top byte tells what the rest means: with 0xC3 the low byte is a colour index,
            // here 4, while the 0xC2 used further down is followed by red, green and blue. The
            // cast is needed because the literal does not fit a signed 32-bit integer.
            w.WriteBitLong(static_cast<std::int32_t>(0xC3000004));
            w.WriteByte(3);
            w.WriteBitShort(9);
        },
        [](auto& w) {
            w.WriteBitShort(1);
            bytes(w, {'a', 0});
            w.WriteBitShort(1);
            bytes(w, {'b', 0});
            w.WriteBitShort(1);
            bytes(w, {'c', 0});
        },
        [](auto&) {});
    EXPECT_EQ(s.merged.ReadCmColor(), Color(4));
    EXPECT_EQ(s.merged.ReadBitShort(), 9);              // the main stream carried no names
    EXPECT_EQ(s.merged.ReadVariableText(), "c");        // both names came from the text stream
}

TEST(MergedReader, BeforeR2004TheColourIsTheMainReadersIndex) {
    ThreeStreams s(
        ACadVersion::AC1015, [](auto& w) { w.WriteBitShort(3); w.WriteBitShort(11); }, [](auto&) {}, [](auto&) {});
    // With false the short form is read, a bare index, and the 11 behind it is still there for the
    // next read.
    EXPECT_EQ(s.merged.ReadCmColor(false), Color(3));
    EXPECT_EQ(s.merged.ReadBitShort(), 11);
}

TEST(MergedReader, AskedForTheTextStreamAnOlderReaderReadsTheLongForm) {
    ThreeStreams s(
        ACadVersion::AC1015,
        [](auto& w) {
            w.WriteBitShort(0);
            w.WriteBitLong(static_cast<std::int32_t>(0xC2010203));
            w.WriteByte(1);
        },
        [](auto& w) {
            w.WriteBitShort(3);
            bytes(w, {'R', 'e', 'd'});
        },
        [](auto&) {});
    EXPECT_EQ(s.merged.ReadCmColor(true), Color(0x01, 0x02, 0x03));
    // A name flag of 1 announces one name. Before R2007 a character takes one byte, so the text
    // reader moves by 2 + 8 + 24 = 34 bits.
    EXPECT_EQ(s.text->PositionInBits(), 2 + 8 + 24);
}

TEST(MergedReader, EncodingGoesToAllThreeReaders) {
    ThreeStreams s(ACadVersion::AC1015, [](auto&) {}, [](auto&) {}, [](auto&) {});
    const auto encoding = Vexutil::Text::TextEncoding::Windows1252();
    s.merged.SetEncoding(encoding);
    EXPECT_EQ(s.main->Encoding(), encoding);
    EXPECT_EQ(s.text->Encoding(), encoding);
    EXPECT_EQ(s.handles->Encoding(), encoding);
    EXPECT_EQ(s.merged.Encoding(), encoding);
}

TEST(MergedReader, OperationsWithoutOneStreamAreRefusedAndReadNothing) {
    // The main stream is given 16 bytes so that a read could succeed; the position of 0 at the end
    // therefore shows that the calls were refused and did not merely run out of data.
    ThreeStreams s(ACadVersion::AC1024, [](auto& w) { bytes(w, Bytes(16, 0x11)); }, [](auto&) {}, [](auto&) {});
    using Draftel::InvalidOperationException;
    using Draftel::NotImplementedException;
    const std::string invalid = "Operation is not valid due to the current state of the object.";
    const std::string notImplemented = "The method or operation is not implemented.";
    expectFailure<InvalidOperationException>([&] { s.merged.Stream(); }, invalid);
    expectFailure<InvalidOperationException>([&] { s.merged.SetPosition(0); }, invalid);
    expectFailure<InvalidOperationException>([&] { s.merged.SetPositionByFlag(8); }, invalid);
    expectFailure<NotImplementedException>([&] { s.merged.Read8BitJulianDate(); }, notImplemented);
    expectFailure<NotImplementedException>([&] { s.merged.ReadDouble(); }, notImplemented);
    expectFailure<NotImplementedException>([&] { s.merged.ReadInt(); }, notImplemented);
    expectFailure<NotImplementedException>([&] { s.merged.ReadUInt(); }, notImplemented);
    expectFailure<NotImplementedException>([&] { s.merged.ReadModularChar(); }, notImplemented);
    expectFailure<NotImplementedException>([&] { s.merged.ReadSignedModularChar(); }, notImplemented);
    expectFailure<NotImplementedException>([&] { s.merged.ReadModularShort(); }, notImplemented);
    expectFailure<NotImplementedException>([&] { s.merged.ReadObjectType(); }, notImplemented);
    expectFailure<NotImplementedException>([&] { s.merged.ReadShort(Vexutil::Converters::BigEndianConverter::Instance()); }, notImplemented);
    EXPECT_EQ(s.main->PositionInBits(), 0);
}

}  // namespace
}  // namespace BitStreamHarness

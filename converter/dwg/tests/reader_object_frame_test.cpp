/*
 * Builds small DWG object records by hand and checks what ReadDwgObjectFrame takes from the start
 * of each: size, type, handle and the bit positions where the main and handle data begin. Data
 * goes from a Record through objectStream, which writes it in the layout of the given version,
 * into frame, which reads it back at offset 4. Both need the same version, since only the AC1015
 * layout carries the 32-bit main data length. The last test spoils one offset or length at a time
 * and expects a DwgException.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "draftel/Exceptions.h"
#include "draftel/Exceptions/DwgException.h"
#include "draftel/dwg/readers/DwgObjectFrame.h"
#include "draftel/io/dwg/streams/DwgStreamWriterBase.h"

namespace {

using namespace Draftel::IO;
using namespace Draftel::IO::DWG;
using Draftel::ACadVersion;
using Bytes = std::vector<std::uint8_t>;

struct Record {
    std::int32_t size;           // as stored in the MS
    std::int16_t type = 19;      // LINE
    std::int32_t mainBits = 40;  // the RL of AC1015 and later
    std::uint8_t handle = 0x2A;
};

// A record at offset 4 of an object stream, preceded by four filler bytes.
Bytes objectStream(ACadVersion version, const Record& record) {
    Bytes data{0xEE, 0xEE, 0xEE, 0xEE};
    DwgStreamWriterBase writer(data, nullptr);
    writer.WriteByte(static_cast<std::uint8_t>(record.size));
    // Low byte first, 15 bits in all. The mask keeps the top bit clear, because a set one
    // announces a further word of the size: 0x7FFF is written as FF 7F.
    writer.WriteByte(static_cast<std::uint8_t>((record.size >> 8) & 0x7F));
    writer.WriteBitShort(record.type);
    if (version == ACadVersion::AC1015) {
        for (int k = 0; k < 4; ++k) writer.WriteByte(static_cast<std::uint8_t>(static_cast<std::uint32_t>(record.mainBits) >> (8 * k)));
    }
    writer.WriteByte(0x01);
    writer.WriteByte(record.handle);
    writer.WriteBitShort(0);  // no extended data
    // Makes the body long enough for a declared size of 16: for AC1014 the fields take 10 + 16 + 2
    // + 96 = 124 bits, which fill 16 bytes once the last one is completed.
    for (int k = 0; k < 12; ++k) writer.WriteByte(0);
    writer.WriteSpearShift();
    return data;
}

DwgObjectFrame frame(ACadVersion version, const Bytes& bytes, std::int64_t offset = 4) {
    return ReadDwgObjectFrame(version, HugeMemoryStream(bytes), offset, nullptr, [](const std::string&) {});
}

TEST(ObjectFrame, ReadsTypeHandleAndWhereTheHandleDataBegins) {
    const DwgObjectFrame r2000 = frame(ACadVersion::AC1015, objectStream(ACadVersion::AC1015, {16}));
    EXPECT_EQ(r2000.Size, 16);
    EXPECT_EQ(r2000.DataEnd, 4 + 2 + 16);
    EXPECT_EQ(r2000.ObjectType, 19);
    EXPECT_EQ(r2000.Handle, 0x2Au);
    EXPECT_EQ(r2000.MainStart, (4 + 2) * 8);
    ASSERT_TRUE(r2000.HandleStreamStart.has_value());
    // The length counts from MainStart, so the handle data begins at bit 48 + 40 = 88.
    EXPECT_EQ(*r2000.HandleStreamStart, (4 + 2) * 8 + 40);
    EXPECT_TRUE(r2000.ExtendedData.empty());

    // Before R2000 the handle data is located after the extended data, not at framing time.
    const DwgObjectFrame r14 = frame(ACadVersion::AC1014, objectStream(ACadVersion::AC1014, {16}));
    EXPECT_EQ(r14.Handle, 0x2Au);
    EXPECT_FALSE(r14.HandleStreamStart.has_value());
}

TEST(ObjectFrame, ARecordOfSizeZeroHasTypeMinusOne) {
    const DwgObjectFrame empty = frame(ACadVersion::AC1015, objectStream(ACadVersion::AC1015, {0}));
    EXPECT_EQ(empty.Size, 0);
    EXPECT_EQ(empty.ObjectType, -1);
}

// Offsets and sizes come from the file and are checked before they are used.
TEST(ObjectFrame, RefusesRecordsOutsideTheObjectData) {
    const Bytes good = objectStream(ACadVersion::AC1015, {16});
    EXPECT_THROW(frame(ACadVersion::AC1015, good, -1), Draftel::Exceptions::DwgException);
    EXPECT_THROW(frame(ACadVersion::AC1015, good, static_cast<std::int64_t>(good.size())), Draftel::Exceptions::DwgException);
    // Cut to 32 bits, this offset would become 0, a position inside the data.
    EXPECT_THROW(frame(ACadVersion::AC1015, good, 1LL << 40), Draftel::Exceptions::DwgException);
    EXPECT_THROW(frame(ACadVersion::AC1015, objectStream(ACadVersion::AC1015, {0x7FFF})), Draftel::Exceptions::DwgException);
    // A record of 16 bytes has 128 bits, so a main data length of 129 puts the handle data past
    // its end.
    EXPECT_THROW(frame(ACadVersion::AC1015, objectStream(ACadVersion::AC1015, {16, 19, 16 * 8 + 1})),
                 Draftel::Exceptions::DwgException);
    EXPECT_THROW(frame(ACadVersion::AC1015, objectStream(ACadVersion::AC1015, {16, 19, -8})),
                 Draftel::Exceptions::DwgException);
}

}  // namespace

/*
 * Feeds hand-built DWG files to the file header functions and to DwgReader. fileHeader assembles
 * the bytes, ReadDwgFileHeader parses them into a header with its locators, and GetSectionBuffer15
 * turns a section name into a buffer over the file. Damage is refused at different stages: bad
 * counts and repeated section numbers while the header is read, locators outside the file when
 * their section is requested. The last tests run the whole reader and check which exception stops
 * it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ByteStream.h"
#include "draftel/Exceptions.h"
#include "draftel/Exceptions/CadNotSupportedException.h"
#include "draftel/Exceptions/DwgException.h"
#include "draftel/dwg/readers/DwgFileHeaderReader.h"
#include "draftel/dwg/readers/DwgReader.h"

namespace {

using namespace Draftel::IO;
using namespace Draftel::IO::DWG;
using Bytes = std::vector<std::uint8_t>;

struct Locator {
    std::uint8_t number;
    std::int32_t seeker;
    std::int32_t size;
};

// Writes the lowest byte first: 0x1234 with width 4 becomes 34 12 00 00. The shift works on an
// unsigned value, so -8 becomes F8 FF FF FF.
void putInt(Bytes& bytes, std::int64_t value, int width) {
    for (int k = 0; k < width; ++k) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * k)));
}

// An R13 to R2000 file header with the given locators, followed by `tail` zero bytes.
Bytes fileHeader(const std::string& version, std::int16_t codePage, const std::vector<Locator>& locators,
                 std::size_t tail = 64, std::int32_t count = -1) {
    // The 6-byte version name is padded to 0x0D, which puts the code page at 0x13, the locator
    // count at 0x15 and the 9-byte locators from 0x19. Tests below patch and cut the bytes at
    // these offsets.
    Bytes bytes(version.begin(), version.end());
    bytes.resize(0x0D, 0);
    putInt(bytes, 0x1234, 4);  // preview address
    putInt(bytes, 0, 2);
    putInt(bytes, codePage, 2);
    // A negative count stands for the true number of locators; any other may contradict the list
    // on purpose.
    putInt(bytes, count >= 0 ? count : static_cast<std::int32_t>(locators.size()), 4);
    for (const Locator& locator : locators) {
        bytes.push_back(locator.number);
        putInt(bytes, locator.seeker, 4);
        putInt(bytes, locator.size, 4);
    }
    putInt(bytes, 0, 2);  // CRC
    bytes.insert(bytes.end(), DwgFileHeaderAC15::EndSentinel.begin(), DwgFileHeaderAC15::EndSentinel.end());
    bytes.resize(bytes.size() + tail, 0);
    return bytes;
}

// Throws std::bad_cast for any other header type. The result refers to the object the unique_ptr
// owns, so that pointer must outlive it.
const DwgFileHeaderAC15& asAC15(const std::unique_ptr<DwgFileHeader>& header) {
    return dynamic_cast<const DwgFileHeaderAC15&>(*header);
}

TEST(FileHeaderAC15, ReadsTheLocatorsAndFindsSectionsByName) {
    const HugeMemoryStream file(fileHeader("AC1015", 30, {{0, 60, 4}, {1, 64, 4}, {2, 68, 4}}));
    const auto header = ReadDwgFileHeader(file);
    const auto& ac15 = asAC15(header);

    EXPECT_EQ(ac15.AcadVersion, Draftel::ACadVersion::AC1015);
    EXPECT_EQ(ac15.PreviewAddress, 0x1234);
    EXPECT_EQ(ac15.AcadMaintenanceVersion, 0);
    EXPECT_EQ(ac15.DrawingCodePage, Vexutil::Text::CodePage::Windows1252);
    ASSERT_EQ(ac15.Records.size(), 3u);
    EXPECT_EQ(ac15.Records.at(2).ToString(), "Number : 2 | Seeker : 68 | Size : 4");

    const auto classes = GetSectionBuffer15(ac15, file, "AcDb:Classes");
    ASSERT_TRUE(classes.has_value());
    // The buffer runs from the seeker, 64, to the end of the file; the locator's size of 4 does
    // not shorten it.
    EXPECT_EQ(classes->Length(), file.Length() - 64);
    EXPECT_EQ(classes->Position(), 0);
    // A section without a locator gives an empty optional rather than an exception, and so does a
    // name in the wrong case.
    EXPECT_FALSE(GetSectionBuffer15(ac15, file, "AcDb:Template").has_value());
    EXPECT_FALSE(GetSectionBuffer15(ac15, file, "AcDb:Preview").has_value());
    EXPECT_FALSE(GetSectionBuffer15(ac15, file, "acdb:header").has_value());
}

TEST(FileHeaderAC15, CodePageIndexOutsideTheTableIsUnknown) {
    for (const std::int16_t index : {std::int16_t{200}, std::int16_t{-1}}) {
        SCOPED_TRACE(index);
        const HugeMemoryStream file(fileHeader("AC1014", index, {}));
        EXPECT_EQ(ReadDwgFileHeader(file)->DrawingCodePage, Vexutil::Text::CodePage::Unknown);
    }
}

struct DamagedHeader {
    const char* name;
    Bytes bytes;
};

// Counts and locators from the file are checked against it before they are used.
TEST(FileHeaderAC15, RefusesLocatorsTheFileCannotHold) {
    // At 9 bytes per locator, the count 0x7FFFFFFF would need about 19 GB from a file that holds
    // no locator at all.
    const std::vector<DamagedHeader> cases{
        {"repeated section number", fileHeader("AC1015", 30, {{0, 60, 4}, {0, 64, 4}})},
        {"huge locator count", fileHeader("AC1015", 30, {}, 64, 0x7FFFFFFF)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HugeMemoryStream file(c.bytes);
        EXPECT_THROW(ReadDwgFileHeader(file), Draftel::Exceptions::DwgException);
    }
    Bytes negative = fileHeader("AC1015", 30, {});
    // Sets the highest byte of the count, turning 0 into 0xFF000000, or -16777216. fileHeader
    // cannot write this itself, since it replaces a negative count.
    negative[0x15 + 3] = 0xFF;  // a negative locator count
    EXPECT_THROW(ReadDwgFileHeader(HugeMemoryStream(negative)), Draftel::Exceptions::DwgException);

    Bytes truncated = fileHeader("AC1015", 30, {{0, 60, 4}}, 0);
    // Keeps only two of the nine bytes of the single locator.
    truncated.resize(0x1B);
    EXPECT_THROW(ReadDwgFileHeader(HugeMemoryStream(truncated)), Draftel::Exception);
}

TEST(FileHeaderAC15, RefusesASectionLocatorOutsideTheFile) {
    // The header still reads with these; each fails on lookup for its own reason: a start past the
    // end, a negative start, a size that exceeds the signed 32-bit range once 60 is added, and a
    // negative size.
    const std::vector<Locator> outside{{0, 100000, 4}, {1, -8, 4}, {2, 60, 0x7FFFFFF0}, {3, 60, -1}};
    const HugeMemoryStream file(fileHeader("AC1015", 30, outside));
    const auto header = ReadDwgFileHeader(file);
    for (const char* name : {"AcDb:Header", "AcDb:Classes", "AcDb:Handles", "AcDb:ObjFreeSpace"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(GetSectionBuffer15(asAC15(header), file, name), Draftel::Exceptions::DwgException);
    }
}

struct RefusedFile {
    const char* name;
    Bytes bytes;
    std::string message;
};

// Through the whole reader: drawings older than R13 and files that name no version are refused with
// these exact messages before anything else is read.
TEST(DwgReaderRefuses, OldVersionsAndGarbageWithTheirMessages) {
    Bytes garbage(4096);
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 131 + 7);
    // The dot of AC1.50 appears as an underscore in the message. AC1013 looks like a version name
    // but is not a known one, so it gets the same message as garbage.
    const std::vector<RefusedFile> cases{
        {"AC1009", fileHeader("AC1009", 30, {}), "File version not supported: AC1009"},
        {"AC1.50", fileHeader("AC1.50", 30, {}), "File version not supported: AC1_50"},
        {"garbage", garbage, "File version not recognized"},
        {"unknown AC code", fileHeader("AC1013", 30, {}), "File version not recognized"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DwgReader reader(streamOf(c.bytes));
        // The message is compared too, so the exception is caught by hand; one of another type
        // escapes and fails the test.
        try {
            reader.Read();
            ADD_FAILURE() << "read without failure";
        } catch (const Draftel::Exceptions::CadNotSupportedException& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(DwgReaderRefuses, AFileShorterThanAVersionName) {
    DwgReader reader(streamOf(Bytes{'A', 'C', '1'}));
    EXPECT_THROW(reader.Read(), Draftel::EndOfStreamException);
}

TEST(DwgReaderRefuses, ADrawingWithoutAHeaderSection) {
    // The only locator is number 1, so the version and file header are accepted and reading stops
    // at the missing section, which DwgReader treats as an error.
    DwgReader reader(streamOf(fileHeader("AC1015", 30, {{1, 60, 4}})));
    try {
        reader.Read();
        ADD_FAILURE() << "read without failure";
    } catch (const Draftel::Exceptions::DwgException& error) {
        EXPECT_EQ(std::string(error.what()), "The drawing has no AcDb:Header section");
    }
}

}  // namespace

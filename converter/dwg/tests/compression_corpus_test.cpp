/*
 * Reads real drawings from a corpus folder and checks that their containers decompress into
 * plausible sections. For each file a container is read, the header and classes sections are
 * compared with their opening sentinels, and the object map is followed into the object section.
 * The remaining sections then only have to assemble without an exception. One test covers the
 * paged AC18 container, the other the AC21 container, and each is skipped when its folders hold no
 * drawings.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "draftel/dwg/compression/DwgContainerAC21.h"
#include "draftel/dwg/compression/DwgPagedContainerAC18.h"
#include "draftel/io/dwg/streams/DwgStreamReaderBase.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using namespace Draftel::IO::DWG;

const Bytes headerSentinel{0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9, 0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};
const Bytes classesSentinel{0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5, 0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};

// An unset or empty variable selects the fallback, which is relative and so depends on the
// directory the tests are run from.
fs::path corpusRoot() {
    const char* env = std::getenv("TARNVALE_CORPUS");
    return env != nullptr && *env != '\0' ? fs::path(env) : fs::path("../shared/corpus");
}

std::vector<fs::path> drawings(const std::vector<std::string>& versions) {
    std::vector<fs::path> files;
    for (const auto& version : versions) {
        const fs::path folder = corpusRoot() / version;
        // A version without a folder contributes nothing, so a partial corpus still runs and a
        // missing one gives an empty list, on which the tests skip.
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".dwg") files.push_back(entry.path());
        }
    }
    // Directory iteration has no specified order; sorting makes the files come up in the same
    // sequence on each run.
    std::sort(files.begin(), files.end());
    return files;
}

// A file that cannot be opened yields an empty vector, not an exception. Binary mode keeps the
// bytes free of line-end translation.
Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool startsWith(const Draftel::IO::HugeMemoryStream& stream, const Bytes& prefix) {
    const auto bytes = stream.Buffer();
    // The size is compared first because this form of std::equal reads as many bytes from the
    // stream as the prefix has, and would run past a shorter one.
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// Pages of the object map and the object section that were decompressed into the wrong place, or not
// at all, show here: every position the object map names must hold a record of non-zero size that
// ends inside the object section.
void checkObjectMapAgainstObjects(const Draftel::IO::HugeMemoryStream& handles, const Draftel::IO::HugeMemoryStream& objects) {
    using Draftel::IO::HugeMemoryStream;
    using Draftel::IO::DWG::DwgStreamReaders::DwgStreamReaderBase;
    DwgStreamReaderBase map(HugeMemoryStream::Clone(handles));
    std::vector<std::int64_t> positions;
    while (true) {
        // Read in a statement of its own: the operands of | may be evaluated in either order, so
        // two reads in one expression could swap the bytes.
        const std::uint8_t high = map.ReadByte();  // page sizes are stored most significant byte first
        const std::int16_t size = static_cast<std::int16_t>(high << 8 | map.ReadByte());
        // The size counts its own two bytes, so 2 means a page without entries, and that page ends
        // the map.
        if (size == 2) break;
        // At most 2032 bytes of entries are taken from a page; a size of 100 gives 98.
        const std::int64_t limit = map.Position() + std::min<std::int64_t>(size - 2, 2032);
        // Positions are stored as differences that start again from 0 on each page, so this must
        // be reset here and not outside the loop.
        std::int64_t position = 0;
        while (map.Position() < limit) {
            // The first number of the pair is read only to get past it; the position difference
            // comes second.
            map.ReadModularChar();
            // The difference is signed, since records need not lie in map order: 100 followed by
            // -40 names positions 100 and 60.
            position += map.ReadSignedModularChar();
            positions.push_back(position);
        }
        // Two closing bytes follow the entries and must be consumed before the next page's size
        // can be read.
        map.ReadByte();
        map.ReadByte();
    }
    // Without this a map that came out empty would pass, because the loop below would have nothing
    // to check.
    EXPECT_GT(positions.size(), 10u);
    DwgStreamReaderBase records(HugeMemoryStream::Clone(objects));
    for (const std::int64_t position : positions) {
        // The range is asserted before the reader is moved there. A failed ASSERT leaves only this
        // helper; the calling test goes on.
        ASSERT_GE(position, 0);
        ASSERT_LT(position, objects.Length());
        records.SetPosition(position);
        const std::int64_t size = records.ReadModularShort();
        EXPECT_GT(size, 0) << "record at " << position;
        // The reader now stands behind the size field, so the size is counted from here and not
        // from the record's start.
        EXPECT_LE(records.Position() + size, objects.Length()) << "record at " << position;
    }
}

TEST(PagedContainerCorpus, HeaderAndClassesStartWithTheirSentinels) {
    const auto files = drawings({"AC1018", "AC1024", "AC1027", "AC1032"});
    if (files.empty()) GTEST_SKIP() << "no R2004-type drawings under " << corpusRoot() << " (set TARNVALE_CORPUS)";
    for (const auto& path : files) {
        SCOPED_TRACE(path.string());
        const Bytes file = readFile(path);
        // A single budget per file is passed to the container read and to the section reads that
        // follow.
        DecompressionBudget budget;
        const auto container = DwgPagedContainerAC18::Read(file, budget);
        EXPECT_TRUE(container.Header.HasValidIdentification());
        const auto header = container.GetSectionBuffer(file, "AcDb:Header", budget);
        const auto classes = container.GetSectionBuffer(file, "AcDb:Classes", budget);
        ASSERT_TRUE(header.has_value());
        ASSERT_TRUE(classes.has_value());
        EXPECT_TRUE(startsWith(*header, headerSentinel));
        EXPECT_TRUE(startsWith(*classes, classesSentinel));
        checkObjectMapAgainstObjects(*container.GetSectionBuffer(file, "AcDb:Handles", budget),
                                     *container.GetSectionBuffer(file, "AcDb:AcDbObjects", budget));
        // Every other section of the file assembles too.
        for (const auto& [name, section] : container.Descriptors) {
            // Both were already assembled and compared above.
            if (name == "AcDb:Header" || name == "AcDb:Classes") continue;
            // Just the absence of an exception is checked; the returned buffer is not looked at.
            EXPECT_NO_THROW(container.GetSectionBuffer(file, name, budget)) << name;
        }
    }
}

// Applies the same checks as the test above to the AC21 container, apart from the identification
// check on the file header.
TEST(R2007ContainerCorpus, HeaderAndClassesStartWithTheirSentinels) {
    const auto files = drawings({"AC1021"});
    if (files.empty()) GTEST_SKIP() << "no R2007 drawings under " << corpusRoot() << " (set TARNVALE_CORPUS)";
    for (const auto& path : files) {
        SCOPED_TRACE(path.string());
        const Bytes file = readFile(path);
        DecompressionBudget budget;
        const auto container = DwgContainerAC21::Read(file, budget);
        const auto header = container.GetSectionBuffer(file, "AcDb:Header", budget);
        const auto classes = container.GetSectionBuffer(file, "AcDb:Classes", budget);
        ASSERT_TRUE(header.has_value());
        ASSERT_TRUE(classes.has_value());
        EXPECT_TRUE(startsWith(*header, headerSentinel));
        EXPECT_TRUE(startsWith(*classes, classesSentinel));
        checkObjectMapAgainstObjects(*container.GetSectionBuffer(file, "AcDb:Handles", budget),
                                     *container.GetSectionBuffer(file, "AcDb:AcDbObjects", budget));
        for (const auto& [name, section] : container.Descriptors) {
            if (name == "AcDb:Header" || name == "AcDb:Classes") continue;
            EXPECT_NO_THROW(container.GetSectionBuffer(file, name, budget)) << name;
        }
    }
}

}  // namespace

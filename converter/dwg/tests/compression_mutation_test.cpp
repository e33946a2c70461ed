/*
 * Damages copies of two real drawings at random and demands that reading them either succeeds or
 * ends in a Draftel::Exception. Each test first reads the intact file to locate its maps, then
 * passes those places to mutate() as regions to hit more often. mutate() builds the copies and
 * counts the failures, while readEverything() pushes a copy through the container and all its
 * sections.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "draftel/Exceptions.h"
#include "draftel/dwg/compression/DwgContainerAC21.h"
#include "draftel/dwg/compression/DwgPagedContainerAC18.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using namespace Draftel::IO::DWG;

fs::path corpusFile(const std::string& relative) {
    const char* env = std::getenv("TARNVALE_CORPUS");
    // The parentheses matter: / binds tighter than ?:, so without them the relative path would be
    // appended to the fallback only.
    return (env != nullptr && *env != '\0' ? fs::path(env) : fs::path("../shared/corpus")) / relative;
}

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads the container and every section of a damaged copy. Success and the converter's own failures
// are both fine; anything else (another exception, a crash, a sanitizer report) is a fault.
template <typename Container>
void readEverything(const Bytes& file) {
    // The budget of 64 << 20 = 67108864 is shared by the container and all sections, so sizes
    // inflated by damage count against one fixed limit.
    DecompressionBudget budget(std::uint64_t{64} << 20);
    const auto container = Container::Read(file, budget);
    for (const auto& [name, section] : container.Descriptors) container.GetSectionBuffer(file, name, budget);
}

// Damages copies of `file` at random: a few bytes in the head, in the regions that hold the maps, or
// anywhere, or a cut; each copy must end in success or a converter exception.
template <typename Container>
void mutate(const Bytes& file, const std::vector<std::pair<std::size_t, std::size_t>>& hotRegions) {
    // The seed is fixed and the output of mt19937 is set by the standard, so a reported round
    // number leads back to the same damage. The file must not be empty, as its size is used as a
    // divisor.
    std::mt19937 random(20240611);
    std::size_t failures = 0;
    for (int round = 0; round < 400; ++round) {
        Bytes copy = file;
        // Out of ten values, 0 cuts the file, 1 to 3 hit the head, 4 to 7 the hot regions, and 8
        // and 9 any place.
        const auto pick = random() % 10;
        if (pick == 0) {
            // The new length is at most size - 1, so something is always lost; it may be 0.
            copy.resize(random() % file.size());
        } else {
            const int bytes = 1 + static_cast<int>(random() % 6);
            for (int k = 0; k < bytes; ++k) {
                std::size_t at;
                if (pick < 4) {
                    at = random() % 0x500;
                } else if (pick < 8) {
                    const auto& [start, length] = hotRegions[random() % hotRegions.size()];
                    at = start + random() % length;
                } else {
                    at = random() % file.size();
                }
                // The index wraps so that a fixed region cannot reach past a small file. The XOR
                // value lies between 1 and 255, never 0, so each hit changes its byte.
                copy[at % copy.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
            }
        }
        try {
            readEverything<Container>(copy);
        } catch (const Draftel::Exception&) {
            // Handlers are tried in order, so the converter's own type has to stand before
            // std::exception to be counted here.
            ++failures;
        } catch (const std::exception& other) {
            ADD_FAILURE() << "round " << round << ": not a converter failure: " << other.what();
        }
    }
    // If none of the 400 rounds failed, the damage would not be reaching the checks and the test
    // would prove nothing.
    EXPECT_GT(failures, 0u) << "damage went unnoticed every time";
}

TEST(ContainerMutations, DamagedR2004TypeFilesFailCleanly) {
    const Bytes file = readFile(corpusFile("AC1018/ngs__ellipse_2004.dwg"));
    if (file.empty()) GTEST_SKIP() << "corpus file AC1018/ngs__ellipse_2004.dwg not found (set TARNVALE_CORPUS)";
    DecompressionBudget budget;
    const auto container = DwgPagedContainerAC18::Read(file, budget);
    const auto& sectionMap = container.Records.at(container.Header.SectionMapId);
    // Both starts are used as plain file positions; the second is where the section map's page is
    // stored.
    mutate<DwgPagedContainerAC18>(file, {{container.Header.PageMapAddress, 0x100},
                                         {static_cast<std::size_t>(sectionMap.Seeker), 0x200}});
}

TEST(ContainerMutations, DamagedR2007FilesFailCleanly) {
    const Bytes file = readFile(corpusFile("AC1021/lrd__Polyline.dwg"));
    if (file.empty()) GTEST_SKIP() << "corpus file AC1021/lrd__Polyline.dwg not found (set TARNVALE_CORPUS)";
    DecompressionBudget budget;
    const auto container = DwgContainerAC21::Read(file, budget);
    const auto& metadata = container.CompressedMetadata;
    const auto& sectionMap = container.Records.at(static_cast<std::int64_t>(metadata.SectionsMapId));
    // These offsets count from 0x480, which is added to get file positions. The head range of
    // 0x500 bytes in mutate() reaches slightly beyond that point.
    mutate<DwgContainerAC21>(file, {{0x480 + metadata.PagesMapOffset, 0x300},
                                    {0x480 + static_cast<std::size_t>(sectionMap.Seeker), 0x400}});
}

}  // namespace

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

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using namespace Draftel::IO::DWG;

const Bytes headerSentinel{0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9, 0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};
const Bytes classesSentinel{0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5, 0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};

fs::path corpusRoot() {
    const char* env = std::getenv("TARNVALE_CORPUS");
    return env != nullptr && *env != '\0' ? fs::path(env) : fs::path("../shared/corpus");
}

std::vector<fs::path> drawings(const std::vector<std::string>& versions) {
    std::vector<fs::path> files;
    for (const auto& version : versions) {
        const fs::path folder = corpusRoot() / version;
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".dwg") files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool startsWith(const Draftel::IO::HugeMemoryStream& stream, const Bytes& prefix) {
    const auto bytes = stream.Buffer();
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

TEST(PagedContainerCorpus, HeaderAndClassesStartWithTheirSentinels) {
    const auto files = drawings({"AC1018", "AC1024", "AC1027", "AC1032"});
    if (files.empty()) GTEST_SKIP() << "no R2004-type drawings under " << corpusRoot() << " (set TARNVALE_CORPUS)";
    for (const auto& path : files) {
        SCOPED_TRACE(path.string());
        const Bytes file = readFile(path);
        DecompressionBudget budget;
        const auto container = DwgPagedContainerAC18::Read(file, budget);
        EXPECT_TRUE(container.Header.HasValidIdentification());
        const auto header = container.GetSectionBuffer(file, "AcDb:Header", budget);
        const auto classes = container.GetSectionBuffer(file, "AcDb:Classes", budget);
        ASSERT_TRUE(header.has_value());
        ASSERT_TRUE(classes.has_value());
        EXPECT_TRUE(startsWith(*header, headerSentinel));
        EXPECT_TRUE(startsWith(*classes, classesSentinel));
        // Every other section of the file assembles too.
        for (const auto& [name, section] : container.Descriptors) {
            if (name == "AcDb:Header" || name == "AcDb:Classes") continue;
            EXPECT_NO_THROW(container.GetSectionBuffer(file, name, budget)) << name;
        }
    }
}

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
        for (const auto& [name, section] : container.Descriptors) {
            if (name == "AcDb:Header" || name == "AcDb:Classes") continue;
            EXPECT_NO_THROW(container.GetSectionBuffer(file, name, budget)) << name;
        }
    }
}

}  // namespace

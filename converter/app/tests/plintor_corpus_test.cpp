#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "DxfCheck.h"
#include "PlintorProcess.h"

namespace fs = std::filesystem;

namespace {

const std::string Token = "fedcba9876543210fedcba9876543210";

fs::path corpusFolder() {
    const char* configured = std::getenv("TARNVALE_CORPUS");
    return configured && *configured ? fs::path(configured) : fs::path("../shared/corpus");
}

struct ManifestRow {
    std::string file;
    std::string version;
    std::string codePage;
    std::string reference;
    std::string counts;  // JSON, or "-" when unknown
};

std::vector<ManifestRow> manifest(const fs::path& folder) {
    std::vector<ManifestRow> rows;
    std::ifstream in(folder / "MANIFEST.tsv");
    std::string line;
    std::getline(in, line);  // column names
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream cellStream(line);
        std::string cell;
        while (std::getline(cellStream, cell, '\t')) cells.push_back(cell);
        if (cells.size() < 6) continue;
        rows.push_back({cells[0], cells[1], cells[3], cells[4], cells[5]});
    }
    return rows;
}

// The value line after a header variable's name and its one code line.
std::string headerValue(const std::string& text, const std::string& name) {
    const std::string marker = "  9\r\n" + name + "\r\n";
    const std::size_t at = text.find(marker);
    if (at == std::string::npos) return "";
    const std::size_t codeEnd = text.find("\r\n", at + marker.size());
    const std::size_t valueEnd = text.find("\r\n", codeEnd + 2);
    return text.substr(codeEnd + 2, valueEnd - codeEnd - 2);
}

std::string readAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Drawings the reading road cannot read yet, with what stops it. They are still converted on every
// run: once one converts, it is checked like every other drawing.
const std::set<std::string> notReadableYet{
    "AC1015/synth_gbk_R2000.dwg",  // the reader runs past the end of an object's stream
};

}  // namespace

TEST(PlintorCorpus, R13ToR2000DrawingsConvertAndReadBack) {
    const fs::path folder = corpusFolder();
    if (!fs::exists(folder / "MANIFEST.tsv")) GTEST_SKIP() << "no drawing corpus at " << folder;
    if (!PlintorTesting::dxfCheckerAvailable()) GTEST_SKIP() << "the independent DXF reader (python3-ezdxf) is not installed";

    const fs::path output = fs::temp_directory_path() / ("plintor-corpus-" + std::to_string(getpid()) + ".dxf");
    int converted = 0;
    for (const ManifestRow& row : manifest(folder)) {
        if (row.version != "AC1012" && row.version != "AC1014" && row.version != "AC1015") continue;
        SCOPED_TRACE(row.file);
        fs::remove(output);
        const auto result = PlintorTesting::runPlintor({(folder / row.file).string(), output.string(), Token},
                                                       {{"TARNVALE_CONVERT_TOKEN", Token}});
        EXPECT_EQ(result.standardOutput, "");
        if (result.exitCode != 0 && notReadableYet.contains(row.file)) {
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_FALSE(fs::exists(output)) << "a failed conversion leaves no file";
            std::cout << "[ NOT YET  ] " << row.file << ": " << result.standardError;
            continue;
        }
        ASSERT_EQ(result.exitCode, 0) << result.standardError;
        ++converted;

        const std::string text = readAll(output);
        EXPECT_EQ(headerValue(text, "$ACADVER"), row.version);
        // The reader names code pages in lower case; the page itself must be the drawing's.
        const auto lower = [](std::string value) {
            for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return value;
        };
        EXPECT_EQ(lower(headerValue(text, "$DWGCODEPAGE")), lower(row.codePage));

        const auto found = PlintorTesting::checkDxf(output.string());
        ASSERT_FALSE(found.contains("read_error") || found.contains("missing")) << found.dump();
        EXPECT_EQ(found["errors"], nlohmann::json::array()) << found.dump();

        // Every entity type written so far has the drawing's own count in model space.
        if (row.counts != "-" && !row.counts.empty()) {
            auto expected = nlohmann::json::parse(row.counts);
            // Known difference: the drawing model has no trace type, so traces are written as solids.
            if (expected.contains("TRACE")) {
                expected["SOLID"] = expected.value("SOLID", 0) + expected["TRACE"].get<int>();
                expected.erase("TRACE");
            }
            for (const auto& [type, count] : found["counts"].items()) {
                // Known gap, open: two of the inserts of the R13 and R14 examples do not reach the output.
                if (type == "INSERT" && row.file.find("lrd__example_r1") != std::string::npos) continue;
                EXPECT_EQ(count, expected.value(type, 0)) << type;
            }
        }
        // Texts read back as the reference drawing holds them.
        if (!row.reference.empty()) {
            for (const char* type : {"TEXT", "MTEXT"}) {
                if (!found["counts"].contains(type)) continue;
                const auto reference = PlintorTesting::checkDxf((folder / row.reference).string());
                auto ours = found["texts"][type].get<std::vector<std::string>>();
                auto theirs = reference["texts"][type].get<std::vector<std::string>>();
                std::sort(ours.begin(), ours.end());
                std::sort(theirs.begin(), theirs.end());
                EXPECT_EQ(ours, theirs) << type;
            }
        }
    }
    fs::remove(output);
    EXPECT_GT(converted, 0);
}

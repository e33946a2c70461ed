#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// Entities that an R13 or R14 DXF file cannot hold are written there as inserts of their anonymous
// blocks: the examples' arc dimension and table. Their DWG types are not read yet, so they are not in
// our output, and the manifest's insert counts of those drawings hold them.
int insertsStandingForUnreadTypes(const ManifestRow& row) {
    return row.file == "AC1012/lrd__example_r13.dwg" || row.file == "AC1014/lrd__example_r14.dwg" ? 2 : 0;
}

// Entities of classes the reader does not know are baked from their proxy graphics into plain
// geometry, which model space then holds besides the drawing's own entities of that type.
nlohmann::json bakedFromProxyGraphics(const ManifestRow& row) {
    if (row.file == "AC1021/lrd__Helix.dwg") return nlohmann::json::object({{"LWPOLYLINE", 1}});            // the helix
    if (row.file == "AC1032/lrd__LiveSection1.dwg") return nlohmann::json::object({{"LWPOLYLINE", 1}});  // the section object's outline
    return nlohmann::json::object();
}

}  // namespace

TEST(PlintorCorpus, EveryDrawingConvertsAndReadsBack) {
    const fs::path folder = corpusFolder();
    if (!fs::exists(folder / "MANIFEST.tsv")) GTEST_SKIP() << "no drawing corpus at " << folder;
    if (!PlintorTesting::dxfCheckerAvailable()) GTEST_SKIP() << "the independent DXF reader (python3-ezdxf) is not installed";

    const fs::path output = fs::temp_directory_path() / ("plintor-corpus-" + std::to_string(getpid()) + ".dxf");
    int converted = 0;
    for (const ManifestRow& row : manifest(folder)) {
        SCOPED_TRACE(row.file);
        fs::remove(output);
        const auto result = PlintorTesting::runPlintor({(folder / row.file).string(), output.string(), Token},
                                                       {{"TARNVALE_CONVERT_TOKEN", Token}});
        EXPECT_EQ(result.standardOutput, "");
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
            if (expected.contains("INSERT")) expected["INSERT"] = expected["INSERT"].get<int>() - insertsStandingForUnreadTypes(row);
            const nlohmann::json baked = bakedFromProxyGraphics(row);
            for (const auto& [type, count] : baked.items()) {
                expected[type] = expected.value(type, 0) + count.get<int>();
            }
            for (const auto& [type, count] : found["counts"].items()) EXPECT_EQ(count, expected.value(type, 0)) << type;
        }
        // Texts read back as the reference drawing holds them.
        if (!row.reference.empty()) {
            // Attributes are compared whenever inserts were written.
            for (const std::string type : {"TEXT", "MTEXT", "ATTRIB"}) {
                if (!found["counts"].contains(type == "ATTRIB" ? "INSERT" : type)) continue;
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

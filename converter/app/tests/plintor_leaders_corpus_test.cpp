#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "DxfCheck.h"
#include "PlintorProcess.h"

// The leaders and multileaders of the corpus drawings that hold them, converted by the real program
// and compared by handle with the reference DXF (check_leaders.py): dimension style and vertices of
// each leader; text content, arrowheads and leader-line vertices of each multileader; and a clean
// audit of the output.
namespace fs = std::filesystem;

namespace {

const std::string LeadersToken = "0a1b2c3d4e5f60718293a4b5c6d7e8f9";



struct LeaderDrawing {
    const char* file;
    // Differences the reference is known to have, by the checker's sentence up to the colon.
    std::set<std::string> allowed;
};

TEST(PlintorLeadersCorpus, LeadersAndMultiLeadersMatchTheReferenceByHandle) {
    const fs::path folder = PlintorTesting::corpusFolder();
    if (!fs::exists(folder / "MANIFEST.tsv")) GTEST_SKIP() << "no drawing corpus at " << folder;
    if (!PlintorTesting::dxfCheckerAvailable()) GTEST_SKIP() << "the independent DXF reader (python3-ezdxf) is not installed";

    const std::vector<LeaderDrawing> drawings{
        // R14 keeps its multileader as a proxy, which the reference leaves out and the bridge bakes.
        {"AC1014/lrd__Leader.dwg", {}},
        {"AC1015/lrd__Leader.dwg", {}},
        {"AC1018/lrd__Leader.dwg", {}},
        {"AC1021/lrd__Leader.dwg", {}},
        // The reference's writer adds the hook-line vertex that its program computes (the drawing
        // stores four vertices) and leaves the arrowhead flag out.
        {"AC1024/lrd__Leader.dwg", {"9DD vertices", "9DD has_arrowhead"}},
        {"AC1027/lrd__Leader.dwg", {}},
        {"AC1032/lrd__Leader.dwg", {}},
        {"AC1015/lrd__example_2000.dwg", {}},
        {"AC1032/lrd__example_2018.dwg", {}},
    };
    const fs::path output = fs::temp_directory_path() / ("plintor-leaders-" + std::to_string(getpid()) + ".dxf");
    for (const LeaderDrawing& drawing : drawings) {
        SCOPED_TRACE(drawing.file);
        const fs::path input = folder / drawing.file;
        fs::path reference = input;
        reference.replace_extension(".ref.dxf");
        if (!fs::exists(input) || !fs::exists(reference)) continue;
        fs::remove(output);
        const auto result = PlintorTesting::runPlintor({input.string(), output.string(), LeadersToken},
                                                       {{"TARNVALE_CONVERT_TOKEN", LeadersToken}});
        ASSERT_EQ(result.exitCode, 0) << result.standardError;
        const nlohmann::json found = PlintorTesting::runCheckScript("check_leaders.py", {output.string(), reference.string()});
        ASSERT_TRUE(found.contains("differences")) << found.dump();
        EXPECT_EQ(found["audit_errors"], nlohmann::json::array());
        EXPECT_EQ(found["ours"], found["reference"]);
        EXPECT_FALSE(found["reference"].empty());
        for (const auto& difference : found["differences"]) {
            const std::string text = difference.get<std::string>();
            if (drawing.allowed.count(text.substr(0, text.find(':')))) continue;
            ADD_FAILURE() << text;
        }
    }
    fs::remove(output);
}

}  // namespace

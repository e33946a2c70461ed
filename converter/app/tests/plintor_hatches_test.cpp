#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "DxfCheck.h"
#include "PlintorProcess.h"

// The real converter over the corpus drawings that hold hatches: every hatch of every block comes out
// with the reference's boundary loops, edges, pattern and seeds, by handle, and the gradient drawing
// keeps its gradients.
namespace {

namespace fs = std::filesystem;

const std::string HatchToken = "0123456789abcdef0123456789abcdef";


// The hatches of a DXF file as check_hatches.py reads them, beside the general check script.

class HatchCorpus : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(PlintorTesting::corpusFolder() / "MANIFEST.tsv")) GTEST_SKIP() << "no drawing corpus at " << PlintorTesting::corpusFolder();
        if (!PlintorTesting::dxfCheckerAvailable()) GTEST_SKIP() << "the independent DXF reader (python3-ezdxf) is not installed";
    }
    void TearDown() override { fs::remove(output); }

    // The converted drawing's hatches; fails the test when conversion or reading back fails.
    nlohmann::json convert(const std::string& drawing) {
        fs::remove(output);
        const auto result = PlintorTesting::runPlintor(
            {(PlintorTesting::corpusFolder() / drawing).string(), output.string(), HatchToken}, {{"TARNVALE_CONVERT_TOKEN", HatchToken}});
        EXPECT_EQ(result.exitCode, 0) << result.standardError;
        const nlohmann::json found = PlintorTesting::runCheckScript("check_hatches.py", {output.string()});
        EXPECT_FALSE(found.contains("read_error") || found.contains("missing")) << found.dump();
        EXPECT_EQ(found.value("errors", nlohmann::json::array()), nlohmann::json::array()) << found.dump();
        return found;
    }

    const fs::path output = fs::temp_directory_path() / ("plintor-hatches-" + std::to_string(getpid()) + ".dxf");
};

TEST_F(HatchCorpus, HatchesMatchTheReferenceByHandle) {
    // One drawing of each generation of the format; the R2000 one holds two hatches.
    const char* drawings[] = {"AC1014/lrd__example_r14", "AC1015/lrd__TS1", "AC1018/lrd__example_2004",
                              "AC1024/lrd__example_2010", "AC1032/lrd__example_2018"};
    for (const std::string drawing : drawings) {
        SCOPED_TRACE(drawing);
        const nlohmann::json ours = convert(drawing + ".dwg");
        const nlohmann::json reference = PlintorTesting::runCheckScript("check_hatches.py", {(PlintorTesting::corpusFolder() / (drawing + ".ref.dxf")).string()});
        ASSERT_TRUE(reference.contains("hatches")) << reference.dump();
        ASSERT_TRUE(ours.contains("hatches")) << ours.dump();
        ASSERT_FALSE(reference["hatches"].empty());
        EXPECT_EQ(ours["hatches"].size(), reference["hatches"].size());
        for (const auto& [handle, theirs] : reference["hatches"].items()) {
            SCOPED_TRACE("hatch " + handle);
            ASSERT_TRUE(ours["hatches"].contains(handle)) << ours["hatches"].dump();
            const auto& mine = ours["hatches"][handle];
            for (const char* key : {"pattern", "solid", "loops", "pattern_lines", "seeds", "gradient"}) {
                EXPECT_EQ(mine[key], theirs[key]) << key;
            }
        }
    }
}

TEST_F(HatchCorpus, GradientHatchesKeepTheirGradient) {
    const nlohmann::json ours = convert("AC1018/lrd__HatchG.dwg");
    ASSERT_TRUE(ours.contains("hatches")) << ours.dump();
    EXPECT_EQ(ours["hatches"].size(), 2u);
    for (const auto& [handle, hatch] : ours["hatches"].items()) {
        SCOPED_TRACE("hatch " + handle);
        ASSERT_TRUE(hatch["gradient"].is_object()) << hatch.dump();
        EXPECT_NE(hatch["gradient"]["name"], "");
        EXPECT_TRUE(hatch["gradient"]["color1"].is_array());
        EXPECT_TRUE(hatch["gradient"]["color2"].is_array());
        EXPECT_FALSE(hatch["loops"].empty());
    }
}

}  // namespace

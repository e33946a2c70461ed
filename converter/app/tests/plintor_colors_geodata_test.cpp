/*
 * Converts a few corpus drawings with the plintor process, then runs the same check script over
 * the output and over the reference DXF and compares the two JSON results section by section.
 * Without the corpus or the DXF reader the test is skipped, and a drawing whose source or
 * reference is absent is passed over.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "DxfCheck.h"
#include "PlintorProcess.h"

namespace fs = std::filesystem;

namespace {

// Handed over both as the third argument and in the environment of each run.
const std::string ColorsGeoDataToken = "7f6e5d4c3b2a19080f1e2d3c4b5a6978";

// The drawings that hold these objects: the geographic drawing (its GEODATA with the host block,
// coordinate system and mesh) and two drawings whose plot-style dictionary holds a placeholder. No
// public drawing carries colour-book colours; their records are checked where present.
TEST(PlintorColorsGeoData, GeoDataPlaceholdersAndBookColorsEqualTheReferenceByHandle) {
    const fs::path folder = PlintorTesting::corpusFolder();
    if (!fs::exists(folder / "MANIFEST.tsv")) GTEST_SKIP() << "no drawing corpus at " << folder;
    if (!PlintorTesting::dxfCheckerAvailable()) GTEST_SKIP() << "the independent DXF reader (python3-ezdxf) is not installed";

    struct Drawing {
        const char* name;
        bool holdsGeoData;
    };
    const Drawing drawings[] = {
        {"AC1024/lrd__gh209_1", true},
        {"AC1015/ngs__ellipse_2000", false},
        {"AC1027/ngs__ellipse_2013", false},
    };
    // The process id keeps test processes running at the same time from writing to one another's
    // output.
    const fs::path output = fs::temp_directory_path() / ("plintor-colors-geodata-" + std::to_string(getpid()) + ".dxf");
    int checked = 0;
    for (const Drawing& drawing : drawings) {
        const fs::path source = folder / (std::string(drawing.name) + ".dwg");
        const fs::path reference = folder / (std::string(drawing.name) + ".ref.dxf");
        if (!fs::exists(source) || !fs::exists(reference)) continue;
        SCOPED_TRACE(drawing.name);
        // Clears the previous drawing's output, so a run that writes nothing cannot be judged by
        // an older file.
        fs::remove(output);
        const auto result = PlintorTesting::runPlintor({source.string(), output.string(), ColorsGeoDataToken},
                                                       {{"TARNVALE_CONVERT_TOKEN", ColorsGeoDataToken}});
        ASSERT_EQ(result.exitCode, 0) << result.standardError;
        const nlohmann::json found = PlintorTesting::runCheckScript("check_colors_geodata.py", {output.string()});
        const nlohmann::json expected = PlintorTesting::runCheckScript("check_colors_geodata.py", {reference.string()});
        ASSERT_TRUE(found.contains("geodata")) << found.dump();
        ASSERT_TRUE(expected.contains("geodata")) << expected.dump();
        EXPECT_EQ(found["audit"], nlohmann::json::array());
        // Checks the reference itself against the table above, so that two empty results cannot
        // pass as a match for the geographic drawing.
        EXPECT_EQ(expected["geodata"].empty(), !drawing.holdsGeoData);
        EXPECT_EQ(found["geodata"], expected["geodata"]);
        // Equal but empty placeholder lists would prove nothing, so the reference must hold at
        // least one.
        EXPECT_FALSE(expected["placeholders"].empty());
        EXPECT_EQ(found["placeholders"], expected["placeholders"]);
        EXPECT_EQ(found["book_colors"], expected["book_colors"]);
        EXPECT_EQ(found["entity_colors"], expected["entity_colors"]);
        ++checked;
    }
    fs::remove(output);
    // With no drawing compared, the test reports a skip rather than a pass.
    if (checked == 0) GTEST_SKIP() << "none of these drawings is in the corpus";
}

}  // namespace

/*
 * Converts corpus drawings and checks, by the report of one script on both files, that the solids
 * in the output carry the same data as those in the reference DXF. Standard error is searched as
 * well, so a notice about this data fails the test even when the conversion succeeds. Drawings
 * absent from the corpus are passed over, and with none left the test is skipped.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "DxfCheck.h"
#include "PlintorProcess.h"

namespace fs = std::filesystem;

namespace {

const std::string SolidsToken = "5a1d5a1d5a1d5a1d5a1d5a1d5a1d5a1d";

// The R2013 and R2018 drawings whose solids and regions keep their modeler data in the data storage,
// and one whose data storage holds no modeler data at all.
TEST(PlintorSolids, ModelerDataFromTheDataStorageEqualsTheReferenceByHandle) {
    const fs::path folder = PlintorTesting::corpusFolder();
    if (!fs::exists(folder / "MANIFEST.tsv")) GTEST_SKIP() << "no drawing corpus at " << folder;
    if (!PlintorTesting::dxfCheckerAvailable()) GTEST_SKIP() << "the independent DXF reader (python3-ezdxf) is not installed";

    struct Drawing {
        const char* Name;
        // Decides both whether the data section must be present in the output and whether the list
        // of solids must be empty; a drawing without solids must not get the section.
        bool HasSolids;
    };
    const Drawing drawings[] = {
        {"AC1027/lrd__example_2013", true},
        {"AC1032/lrd__example_2018", true},
        {"AC1032/lrd__Leader", false},
    };
    const fs::path output = fs::temp_directory_path() / ("plintor-solids-" + std::to_string(getpid()) + ".dxf");
    int checked = 0;
    for (const auto& drawing : drawings) {
        const fs::path source = folder / (std::string(drawing.Name) + ".dwg");
        const fs::path reference = folder / (std::string(drawing.Name) + ".ref.dxf");
        if (!fs::exists(source) || !fs::exists(reference)) continue;
        SCOPED_TRACE(drawing.Name);
        fs::remove(output);
        const auto result = PlintorTesting::runPlintor({source.string(), output.string(), SolidsToken},
                                                       {{"TARNVALE_CONVERT_TOKEN", SolidsToken}});
        ASSERT_EQ(result.exitCode, 0) << result.standardError;
        // An exit code of 0 does not exclude reading notices, so their text is searched for words
        // about modeler data.
        for (const char* trace : {"Prototype1b", "data storage", "ModelerGeometry", "modeler data"}) {
            EXPECT_EQ(result.standardError.find(trace), std::string::npos) << result.standardError;
        }
        const nlohmann::json found = PlintorTesting::runCheckScript("check_acds.py", {output.string()});
        const nlohmann::json expected = PlintorTesting::runCheckScript("check_acds.py", {reference.string()});
        ASSERT_TRUE(found.contains("solids")) << found.dump();
        ASSERT_TRUE(expected.contains("solids")) << expected.dump();
        EXPECT_EQ(found["audit"], nlohmann::json::array());
        EXPECT_EQ(found["has_acdsdata"], drawing.HasSolids);
        // Makes the comparison below meaningful, since two empty lists are equal as well.
        EXPECT_EQ(found["solids"].empty(), !drawing.HasSolids);
        // Type, byte count and first bytes of every solid's data, by handle.
        EXPECT_EQ(found["solids"], expected["solids"]);
        ++checked;
    }
    fs::remove(output);
    if (checked == 0) GTEST_SKIP() << "none of the data-storage drawings is in the corpus";
}

}  // namespace

/*
 * Converts corpus drawings and compares the images, wipeouts and underlays in the result with a
 * reference DXF, one script judging both files. The drawings run one after another through the
 * same output path. A drawing whose files are absent is passed over, and the test is skipped when
 * nothing could be compared.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "DxfCheck.h"
#include "PlintorProcess.h"

namespace fs = std::filesystem;

namespace {

const std::string ImagesToken = "0a1b2c3d4e5f60718293a4b5c6d7e8f9";


// The image findings of the independent reader (check_images.py beside check_dxf.py).

bool ezdxfAvailable() {
    // A zero status means that the interpreter ran and the import succeeded; the redirection keeps
    // the traceback of a failed import out of the test's output.
    const std::string command = std::string(TARNVALE_PYTHON) + " -c 'import ezdxf' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

// One drawing per kind and container family: wipeouts of R13 and R2010 (whose records carry the clip
// mode bit), images of R2000, R2007 and R2018 with polygonal clips sharing one definition, and PDF
// underlays that are scaled and turned.
TEST(PlintorImages, ImagesWipeoutsAndUnderlaysEqualTheReferenceByHandle) {
    const fs::path folder = PlintorTesting::corpusFolder();
    if (!fs::exists(folder / "MANIFEST.tsv")) GTEST_SKIP() << "no drawing corpus at " << folder;
    if (!ezdxfAvailable()) GTEST_SKIP() << "the independent DXF reader (python3-ezdxf) is not installed";

    const char* drawings[] = {
        "AC1012/lrd__example_r13", "AC1024/lrd__example_2010", "AC1015/lrd__Leader",
        "AC1021/lrd__Leader",      "AC1032/lrd__Leader",       "AC1018/lrd__Underlay",
    };
    const fs::path output = fs::temp_directory_path() / ("plintor-images-" + std::to_string(getpid()) + ".dxf");
    int checked = 0;
    for (const char* drawing : drawings) {
        const fs::path source = folder / (std::string(drawing) + ".dwg");
        const fs::path reference = folder / (std::string(drawing) + ".ref.dxf");
        if (!fs::exists(source) || !fs::exists(reference)) continue;
        SCOPED_TRACE(drawing);
        // The drawings share this path, so an earlier result must be gone before the run, or it
        // could be read as this drawing's.
        fs::remove(output);
        const auto result = PlintorTesting::runPlintor({source.string(), output.string(), ImagesToken},
                                                       {{"TARNVALE_CONVERT_TOKEN", ImagesToken}});
        ASSERT_EQ(result.exitCode, 0) << result.standardError;
        const nlohmann::json found = PlintorTesting::runCheckScript("check_images.py", {output.string()});
        const nlohmann::json expected = PlintorTesting::runCheckScript("check_images.py", {reference.string()});
        ASSERT_TRUE(found.contains("entities")) << found.dump();
        ASSERT_TRUE(expected.contains("entities")) << expected.dump();
        EXPECT_EQ(found["audit"], nlohmann::json::array());
        // Guards the comparison after it: two empty lists would be equal and prove nothing.
        EXPECT_FALSE(expected["entities"].empty());
        EXPECT_EQ(found["entities"], expected["entities"]);
        EXPECT_EQ(found["definitions"], expected["definitions"]);
        EXPECT_EQ(found["unwritten"], nlohmann::json::array());
        // Counts only drawings whose checks were all reached; a fatal assertion leaves the test
        // before this line.
        ++checked;
    }
    fs::remove(output);
    if (checked == 0) GTEST_SKIP() << "none of the image drawings is in the corpus";
}

}  // namespace

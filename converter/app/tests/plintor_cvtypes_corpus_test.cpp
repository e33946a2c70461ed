#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <unistd.h>

#include "DxfCheck.h"
#include "PlintorProcess.h"

// The corpus drawings that hold splines, multilines, meshes, solids, regions and OLE frames, converted
// by the real plintor: the spline geometry and the paper-space viewports are the reference DXF's by
// handle, and the independent reader's audit finds nothing. (Their model-space counts are checked with
// every other drawing's.)
namespace {

namespace fs = std::filesystem;

const std::string cvtypesToken = "0123456789abcdef0123456789abcdef";



bool closeRelative(double ours, double theirs) {
    return std::fabs(ours - theirs) <= 1e-9 * std::max({1.0, std::fabs(ours), std::fabs(theirs)});
}

// Every point of `ours` equals the reference's point at the same place.
void expectSamePoints(const nlohmann::json& ours, const nlohmann::json& theirs, const std::string& what) {
    ASSERT_EQ(ours.size(), theirs.size()) << what;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        for (std::size_t axis = 0; axis < 3; ++axis) {
            EXPECT_TRUE(closeRelative(ours[i][axis].get<double>(), theirs[i][axis].get<double>()))
                << what << " point " << i << ": " << ours[i].dump() << " vs " << theirs[i].dump();
        }
    }
}

}  // namespace

// The paper-space viewports by handle: which are there, and their centres and sizes.
void expectSameViewports(const nlohmann::json& ours, const nlohmann::json& theirs, bool allLayouts) {
    std::set<std::string> oursActive, theirsActive, oursAll, theirsAll;
    for (const auto& [handle, viewport] : ours.items()) {
        oursAll.insert(handle);
        if (viewport["active"].get<bool>()) oursActive.insert(handle);
    }
    for (const auto& [handle, viewport] : theirs.items()) {
        theirsAll.insert(handle);
        if (viewport["active"].get<bool>()) theirsActive.insert(handle);
    }
    EXPECT_EQ(oursActive, theirsActive);
    if (allLayouts) {
        EXPECT_EQ(oursAll, theirsAll);
    }
    for (const auto& [handle, viewport] : theirs.items()) {
        if (!ours.contains(handle)) continue;
        expectSamePoints(nlohmann::json::array({ours[handle]["center"]}), nlohmann::json::array({viewport["center"]}),
                         handle + " centre");
        EXPECT_TRUE(closeRelative(ours[handle]["width"].get<double>(), viewport["width"].get<double>())) << handle;
        EXPECT_TRUE(closeRelative(ours[handle]["height"].get<double>(), viewport["height"].get<double>())) << handle;
    }
}

TEST(PlintorCvtypesCorpus, SplinesAndViewportsMatchTheReferenceByHandle) {
    const fs::path folder = PlintorTesting::corpusFolder();
    if (!fs::exists(folder / "MANIFEST.tsv")) GTEST_SKIP() << "no drawing corpus at " << folder;
    if (!PlintorTesting::dxfCheckerAvailable()) GTEST_SKIP() << "the independent DXF reader (python3-ezdxf) is not installed";

    const char* drawings[] = {"AC1012/lrd__example_r13", "AC1015/lrd__TS1", "AC1018/lrd__example_2004",
                              "AC1021/lrd__example_2007", "AC1032/lrd__example_2018"};
    const fs::path output = fs::temp_directory_path() / ("plintor-cvtypes-" + std::to_string(getpid()) + ".dxf");
    int compared = 0;
    for (const std::string drawing : drawings) {
        SCOPED_TRACE(drawing);
        fs::remove(output);
        const auto result = PlintorTesting::runPlintor({(folder / (drawing + ".dwg")).string(), output.string(), cvtypesToken},
                                                       {{"TARNVALE_CONVERT_TOKEN", cvtypesToken}});
        ASSERT_EQ(result.exitCode, 0) << result.standardError;
        const auto ours = PlintorTesting::runCheckScript("check_cvtypes.py", {output.string()});
        const auto theirs = PlintorTesting::runCheckScript("check_cvtypes.py", {(folder / (drawing + ".ref.dxf")).string()});
        ASSERT_FALSE(ours.contains("missing")) << ours.dump();
        ASSERT_FALSE(theirs.contains("missing")) << theirs.dump();
        EXPECT_EQ(ours["errors"], nlohmann::json::array());
        EXPECT_EQ(ours["splines"].size(), theirs["splines"].size());
        for (const auto& [handle, spline] : ours["splines"].items()) {
            ASSERT_TRUE(theirs["splines"].contains(handle)) << handle;
            const auto& reference = theirs["splines"][handle];
            // A spline stored by its fit points gets the control points of the curve through them; the
            // corpus test compares those with the reference's, within what the fit tolerance allows.
            if (spline["fit_points"].empty()) {
                expectSamePoints(spline["control_points"], reference["control_points"], handle + " control");
            }
            expectSamePoints(spline["fit_points"], reference["fit_points"], handle + " fit");
            ++compared;
        }
        // An R13 or R14 DXF file has a single paper space: the reference keeps only the active
        // layout's viewports, while this output also keeps the other layouts' blocks.
        const bool singlePaperSpace = drawing.rfind("AC1012", 0) == 0 || drawing.rfind("AC1014", 0) == 0;
        expectSameViewports(ours["viewports"], theirs["viewports"], !singlePaperSpace);
        compared += static_cast<int>(theirs["viewports"].size());
    }
    fs::remove(output);
    EXPECT_GT(compared, 0);
}

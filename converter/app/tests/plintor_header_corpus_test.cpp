#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "../../dwg/tests/DxfGroupReader.h"
#include "DxfCheck.h"
#include "PlintorProcess.h"

// What other readers take from the HEADER section of plintor's DXF: every drawing with a reference
// DXF, converted by the real program, holds the reference's header variables with the reference's
// values, the version first; and no entity of any corpus drawing carries a thickness of 0.
namespace fs = std::filesystem;

namespace {

const std::string HeaderToken = "5a4b3c2d1e0f98877665544332211009";

using dxf::Group;
using dxf::readGroups;

// The header variables in file order, each with its groups.
using Variables = std::vector<std::pair<std::string, std::vector<Group>>>;

Variables headerVariables(const std::vector<Group>& groups) {
    Variables variables;
    bool inHeader = false;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const Group& group = groups[i];
        if (!inHeader) {
            inHeader = group.code == 2 && group.value == "HEADER" && i > 0 && groups[i - 1].value == "SECTION";
            continue;
        }
        if (group.code == 0) break;
        if (group.code == 9) {
            variables.push_back({group.value, {}});
        } else if (!variables.empty()) {
            variables.back().second.push_back(group);
        }
    }
    return variables;
}

bool isHandleCode(int code) { return code == 5 || code == 105 || (code >= 320 && code < 370) || (code >= 390 && code < 400); }

// Numbers within 1e-9 of the reference's (relative, absolute below 1), switches (290-299) by being
// on or off, handles as hexadecimal numbers, names without regard to case.
bool sameValue(int code, const std::string& written, const std::string& reference) {
    if (written == reference) return true;
    char* writtenEnd = nullptr;
    char* referenceEnd = nullptr;
    if (isHandleCode(code)) {
        const auto a = std::strtoull(written.c_str(), &writtenEnd, 16);
        const auto b = std::strtoull(reference.c_str(), &referenceEnd, 16);
        return *writtenEnd == '\0' && *referenceEnd == '\0' && a == b;
    }
    const double a = std::strtod(written.c_str(), &writtenEnd);
    const double b = std::strtod(reference.c_str(), &referenceEnd);
    if (!written.empty() && !reference.empty() && *writtenEnd == '\0' && *referenceEnd == '\0') {
        if (code >= 290 && code < 300) return (a != 0) == (b != 0);
        return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
    }
    return std::equal(written.begin(), written.end(), reference.begin(), reference.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string shown(const std::vector<Group>& groups) {
    std::string text;
    for (const Group& group : groups) text += " " + std::to_string(group.code) + "=" + group.value;
    return text;
}

// Variables whose reference value cannot be the drawing's, with the reason. The references were
// written by the CAD program, which opened each drawing and saved it again.
const std::map<std::string, std::string> notComparable{
    {"$HANDSEED", "the saving program handed out handles of its own"},
    {"$TDUPDATE", "the time of the reference's save"},
    {"$TDUUPDATE", "the time of the reference's save"},
    {"$TDINDWG", "grew by the reference's save"},
    {"$TDUSRTIMER", "grew by the reference's save"},
    {"$FINGERPRINTGUID", "a GUID"},
    {"$VERSIONGUID", "a GUID of the reference's save"},
    // The creation date in the local time of the machine that saved the reference (an hour ahead of
    // UTC): $TDUCREATE compares it in universal time.
    {"$TDCREATE", "the reference machine's local time"},
    // R2004 and R2007 references write it as an on/off switch (290) of another meaning than the
    // drawing's clipping-frame type (280), which later versions write.
    {"$XCLIPFRAME", "a switch of another meaning before AC1024"},
};

// Variables of single drawings. One reference was saved under another code page than the drawing's
// own (the manifest names the drawing's, 1255). The extents are those the drawing stores, which its
// last save left stale (empty, or taking in entities since erased); the reference program computed
// them again from the geometry when it saved the reference.
const std::multimap<std::string, std::string> notComparableInFile{
    {"AC1024/lrd__gh209_1.dwg", "$DWGCODEPAGE"},
    {"AC1015/lrd__TS1.dwg", "$EXTMIN"},           {"AC1015/lrd__TS1.dwg", "$EXTMAX"},
    {"AC1015/lrd__example_2000.dwg", "$EXTMIN"},  {"AC1015/lrd__example_2000.dwg", "$EXTMAX"},
    {"AC1015/lrd__sample_2000.dwg", "$EXTMIN"},   {"AC1015/lrd__sample_2000.dwg", "$EXTMAX"},
    {"AC1021/lrd__Helix.dwg", "$EXTMIN"},         {"AC1021/lrd__Helix.dwg", "$EXTMAX"},
    {"AC1021/lrd__Polyline.dwg", "$EXTMIN"},      {"AC1021/lrd__Polyline.dwg", "$EXTMAX"},
    {"AC1021/lrd__Text.dwg", "$EXTMIN"},          {"AC1021/lrd__Text.dwg", "$EXTMAX"},
    {"AC1024/lrd__gh209_1.dwg", "$EXTMIN"},       {"AC1024/lrd__gh209_1.dwg", "$EXTMAX"},
    {"AC1032/lrd__example_2018.dwg", "$EXTMIN"},  {"AC1032/lrd__example_2018.dwg", "$EXTMAX"},
};

bool isNotComparableIn(const std::string& file, const std::string& name) {
    const auto [first, last] = notComparableInFile.equal_range(file);
    return std::any_of(first, last, [&](const auto& entry) { return entry.second == name; });
}

// The corpus drawings, as "AC1015/name.dwg", in order.
std::vector<std::string> corpusDrawings(const fs::path& folder) {
    std::vector<std::string> files;
    for (const auto& version : fs::directory_iterator(folder)) {
        if (!version.is_directory()) continue;
        for (const auto& entry : fs::directory_iterator(version.path())) {
            if (entry.path().extension() == ".dwg") {
                files.push_back(version.path().filename().string() + "/" + entry.path().filename().string());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

struct Converted {
    fs::path output;
    int exitCode = -1;
    std::string error;
};

Converted convert(const fs::path& drawing, const fs::path& output) {
    fs::remove(output);
    const auto result = PlintorTesting::runPlintor({drawing.string(), output.string(), HeaderToken},
                                                   {{"TARNVALE_CONVERT_TOKEN", HeaderToken}});
    return {output, result.exitCode, result.standardError};
}

TEST(PlintorHeaderCorpus, TheReferenceHeaderIsWrittenWithItsValuesAndTheVersionFirst) {
    const fs::path folder = PlintorTesting::corpusFolder();
    if (!fs::exists(folder / "MANIFEST.tsv")) GTEST_SKIP() << "no drawing corpus at " << folder;
    const fs::path output = fs::temp_directory_path() / ("plintor-header-" + std::to_string(getpid()) + ".dxf");
    int compared = 0;
    for (const std::string& file : corpusDrawings(folder)) {
        fs::path reference = folder / file;
        reference.replace_extension(".ref.dxf");
        if (!fs::exists(reference)) continue;
        SCOPED_TRACE(file);
        const Converted converted = convert(folder / file, output);
        ASSERT_EQ(converted.exitCode, 0) << converted.error;
        ++compared;

        const Variables written = headerVariables(readGroups(output));
        const Variables expected = headerVariables(readGroups(reference));
        ASSERT_FALSE(written.empty());
        // Readers decode the texts after the version by it.
        EXPECT_EQ(written.front().first, "$ACADVER");

        std::map<std::string, const std::vector<Group>*> byName;
        for (const auto& [name, groups] : written) byName.emplace(name, &groups);
        std::vector<std::string> missing;
        std::vector<std::string> different;
        for (const auto& [name, groups] : expected) {
            const auto found = byName.find(name);
            if (found == byName.end()) {
                missing.push_back(name);
                continue;
            }
            if (notComparable.count(name) || isNotComparableIn(file, name)) continue;
            const std::vector<Group>& ours = *found->second;
            const bool same = ours.size() == groups.size() &&
                              std::equal(ours.begin(), ours.end(), groups.begin(), [](const Group& a, const Group& b) {
                                  return a.code == b.code && sameValue(a.code, a.value, b.value);
                              });
            if (!same) different.push_back(name + ":" + shown(ours) + " where the reference has" + shown(groups));
        }
        EXPECT_EQ(different, std::vector<std::string>{});
        // The variables the writer does not know or never writes (the saving program's own name and
        // maintenance version among them) are a small part of the reference's.
        EXPECT_LE(missing.size() * 20, expected.size()) << ::testing::PrintToString(missing);
    }
    fs::remove(output);
    if (compared == 0) GTEST_SKIP() << "no drawing with a reference DXF under " << folder;
}

// A thickness of 0 is every reader's default; written out, it makes some readers divide by it.
TEST(PlintorHeaderCorpus, NoEntityOfAnyDrawingCarriesAZeroThickness) {
    const fs::path folder = PlintorTesting::corpusFolder();
    if (!fs::exists(folder / "MANIFEST.tsv")) GTEST_SKIP() << "no drawing corpus at " << folder;
    const fs::path output = fs::temp_directory_path() / ("plintor-thickness-" + std::to_string(getpid()) + ".dxf");
    std::set<std::string> withThickness;
    for (const std::string& file : corpusDrawings(folder)) {
        SCOPED_TRACE(file);
        const Converted converted = convert(folder / file, output);
        ASSERT_EQ(converted.exitCode, 0) << converted.error;
        const std::vector<Group> groups = readGroups(output);
        std::string record;
        std::string firstWithZero;
        int zero = 0;
        for (const Group& group : groups) {
            if (group.code == 0) record = group.value;
            if (group.code != 39) continue;
            char* end = nullptr;
            const double thickness = std::strtod(group.value.c_str(), &end);
            if (*end != '\0') continue;
            if (thickness == 0 && zero++ == 0) firstWithZero = record;
            if (thickness != 0) withThickness.insert(file);
        }
        EXPECT_EQ(zero, 0) << "the first in a " << firstWithZero << " record";
    }
    fs::remove(output);
    // Thicknesses that are set are still written.
    EXPECT_FALSE(withThickness.empty());
}

}  // namespace

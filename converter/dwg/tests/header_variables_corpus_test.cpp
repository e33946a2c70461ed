#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ByteStream.h"
#include "CorpusFiles.h"
#include "DxfGroupReader.h"
#include "HeaderComparison.h"
#include "draftel/CadSystemVariable.h"
#include "draftel/dwg/readers/DwgReader.h"

namespace {

using namespace Draftel::IO;

// Variables ("$NAME", or "$NAME code" for one form only) whose reference value cannot be the
// drawing's own, each with the reason. The reference
// DXFs were written by a CAD program that opened and saved the drawing again.
const std::map<std::string, std::string> notComparable{
    {"$HANDSEED", "the saving program allocated handles of its own"},
    {"$TDCREATE", "local time of the saving machine (compared below with the universal time)"},
    {"$TDUPDATE", "updated by the save"},
    {"$TDUUPDATE", "updated by the save"},
    {"$TDINDWG", "grew by the save"},
    {"$TDUSRTIMER", "grew by the save"},
    {"$EXTMIN", "recomputed by the save"},
    {"$EXTMAX", "recomputed by the save"},
    {"$ACADMAINTVER", "the saving program's own"},
    {"$LASTSAVEDBY", "not stored in the header section"},
    // R2004 and R2007 DXF files carry it as an on/off switch (code 290) of another meaning than the
    // drawing's clipping-frame type.
    {"$XCLIPFRAME 290", "written as a switch"},
    // Current entries are named from their handles once the objects are read.
    {"$CLAYER", "named from a handle"},
    {"$CELTYPE", "named from a handle"},
    {"$TEXTSTYLE", "named from a handle"},
    {"$DIMSTYLE", "named from a handle"},
    {"$DIMTXSTY", "named from a handle"},
    {"$CMLSTYLE", "named from a handle"},
};

// Variables of single drawings: one reference was saved under another code page than the drawing's
// own (the corpus manifest names the drawing's: 1255).
const std::multimap<std::string, std::string> notComparableInFile{
    {"AC1024/lrd__gh209_1.dwg", "$DWGCODEPAGE"},
};

bool isNotComparableIn(const corpus::fs::path& path, const std::string& name) {
    const auto [first, last] =
        notComparableInFile.equal_range(path.parent_path().filename().string() + "/" + path.filename().string());
    return std::any_of(first, last, [&](const auto& entry) { return entry.second == name; });
}

// Every drawing with a reference DXF: the header variables read from the drawing equal the
// reference's, except the ones listed above; at least 100 of them are compared and equal.
void expectHeaderMatchesReference(const std::vector<std::string>& versions, const std::string& alsoNotComparable = "") {
    int compared = 0;
    for (const auto& path : corpus::drawings(versions)) {
        const auto reference = corpus::referenceOf(path);
        if (!corpus::fs::exists(reference)) continue;
        SCOPED_TRACE(path.string());
        ++compared;
        DwgReader reader(streamOf(corpus::readFile(path)));
        const auto document = reader.Read();
        const auto referenceHeader = dxf::section(dxf::readGroups(reference), "HEADER");
        const auto outcome = headercheck::compare(*document->Header, referenceHeader);

        std::vector<std::string> unexpected;
        for (const auto& difference : outcome.different) {
            const std::string name = difference.substr(0, difference.find(' '));
            const std::string nameAndCode = difference.substr(0, difference.find(':'));
            if (isNotComparableIn(path, name)) continue;
            if (name == alsoNotComparable) continue;
            if (!notComparable.count(name) && !notComparable.count(nameAndCode)) unexpected.push_back(difference);
        }
        EXPECT_EQ(unexpected, std::vector<std::string>{});
        EXPECT_GE(outcome.equal.size(), 100u);

        // Dates are stored as universal time and read as the local time of this machine (UTC in the
        // tests): the creation date is the reference's universal one, to the millisecond.
        const std::string universal = dxf::headerValue(referenceHeader, "$TDUCREATE");
        if (!universal.empty()) {
            const auto created = Draftel::GetHeaderMap().Find("$TDCREATE")->GetValue(*document->Header);
            EXPECT_NEAR(std::get<double>(created), std::stod(universal), 1.5e-8);
        }
    }
    if (compared == 0) GTEST_SKIP() << "no drawing with a reference DXF under " << corpus::root();
}

// The measurement system comes from the template record, which R13 to R2000 drawings keep too, and
// which two later drawings store as a section without a page (read as zeros: English).
TEST(HeaderVariablesOfTheCorpus, R13ToR2000MatchTheReference) {
    expectHeaderMatchesReference({"AC1012", "AC1014", "AC1015"});
}

TEST(HeaderVariablesOfTheCorpus, PagedVersionsMatchTheReference) {
    expectHeaderMatchesReference({"AC1018", "AC1021", "AC1024", "AC1027", "AC1032"});
}

}  // namespace

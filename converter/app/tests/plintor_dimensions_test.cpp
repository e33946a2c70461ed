// The corpus drawings that hold dimensions, converted by the real converter and compared with their
// reference DXFs dimension by dimension (check_dims.py), and the measurements the model computes
// compared with those the references store.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "DxfCheck.h"
#include "PlintorProcess.h"
#include "draftel/Entities/Dimension.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "plintor/DrawingCadReader.h"

namespace fs = std::filesystem;

namespace {

const std::string DimensionsToken = "0123456789abcdef0123456789abcdef";


struct DimensionDrawing {
    std::string file;
    std::string reference;
};

// Dimensions whose text is not the reference's, with what the drawing stores. These two store a
// single blank (length 1, byte 20h), which hides the measurement: their blocks hold no text, while
// every dimension stored with an empty text shows its measurement there. The reference writes an
// empty group 1, which a reader takes as "show the measurement"; the drawing's blank is kept.
struct TextKept {
    std::string file;
    std::string handle;
    std::string text;
};
const std::vector<TextKept> textsKeptFromTheDrawing{
    {"AC1015/lrd__entities-2d.dwg", "45", " "},
    {"AC1015/lrd__entities-3d.dwg", "45", " "},
};

nlohmann::json expectedTextDifferences(const std::string& file) {
    nlohmann::json differences = nlohmann::json::object();
    for (const TextKept& kept : textsKeptFromTheDrawing) {
        if (kept.file == file) differences[kept.handle] = nlohmann::json::array({kept.text, ""});
    }
    return differences;
}

// The manifest rows whose reference counts name dimensions.
std::vector<DimensionDrawing> drawingsWithDimensions(const fs::path& folder) {
    std::vector<DimensionDrawing> rows;
    std::ifstream in(folder / "MANIFEST.tsv");
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream cellStream(line);
        std::string cell;
        while (std::getline(cellStream, cell, '\t')) cells.push_back(cell);
        if (cells.size() < 6 || cells[4].empty()) continue;
        if (cells[5].find("\"DIMENSION\"") == std::string::npos) continue;
        rows.push_back({cells[0], cells[4]});
    }
    return rows;
}


}  // namespace

TEST(PlintorDimensions, DimensionsMatchTheReferencesByHandle) {
    const fs::path folder = PlintorTesting::corpusFolder();
    if (!fs::exists(folder / "MANIFEST.tsv")) GTEST_SKIP() << "no drawing corpus at " << folder;
    if (!PlintorTesting::dxfCheckerAvailable()) GTEST_SKIP() << "the independent DXF reader (python3-ezdxf) is not installed";

    const fs::path output = fs::temp_directory_path() / ("plintor-dims-" + std::to_string(getpid()) + ".dxf");
    int drawings = 0;
    int measured = 0;
    for (const DimensionDrawing& row : drawingsWithDimensions(folder)) {
        SCOPED_TRACE(row.file);
        fs::remove(output);
        const auto result = PlintorTesting::runPlintor({(folder / row.file).string(), output.string(), DimensionsToken},
                                                       {{"TARNVALE_CONVERT_TOKEN", DimensionsToken}});
        ASSERT_EQ(result.exitCode, 0) << result.standardError;
        const nlohmann::json found = PlintorTesting::runCheckScript("check_dims.py", {output.string(), (folder / row.reference).string()}, false);
        ASSERT_TRUE(found.contains("errors")) << found.dump();
        EXPECT_EQ(found["errors"], nlohmann::json::array());
        EXPECT_GT(found["compared"].get<int>(), 0);
        EXPECT_EQ(found["texts"], expectedTextDifferences(row.file));
        ++drawings;

        // The references store the measurement from R2000 on; the model computes it from the points.
        const nlohmann::json& stored = found["measurements"];
        if (stored.empty()) continue;
        const auto document = Plintor::DrawingCadReader::ReadDwg((folder / row.file).string(), nullptr);
        for (const auto& record : document->BlockRecords()->Entries()) {
            for (const auto& entity : record->Entities().Items()) {
                const auto* dimension = dynamic_cast<const Draftel::Entities::Dimension*>(entity.get());
                if (!dimension) continue;
                const std::string handle = std::to_string(dimension->Handle());
                if (!stored.contains(handle)) continue;
                const double expected = stored[handle].get<double>();
                EXPECT_NEAR(dimension->Measurement(), expected, 1e-9 * std::max(1.0, std::abs(expected)))
                    << dimension->TypeInfo().FullName << " " << handle;
                ++measured;
            }
        }
    }
    fs::remove(output);
    EXPECT_GT(drawings, 0);
    EXPECT_GT(measured, 0);
}

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "DxfCheck.h"
#include "PlintorProcess.h"
#include "draftel/Entities/TableEntity.h"
#include "draftel/Tables/BlockRecord.h"
#include "plintor/DrawingCadReader.h"

// The tables of the corpus drawings that hold them, converted by the real program and compared by
// handle with the reference DXF (check_tables.py): each table is written as an insert of its own
// anonymous block with the reference's entities in it, the table styles, fields and field lists are
// in OBJECTS, and the output audits clean. The cell texts read from the drawing equal the
// reference's, cell by cell.
namespace fs = std::filesystem;

namespace {

const std::string TablesToken = "7f6e5d4c3b2a19087f6e5d4c3b2a1908";

// The text a cell shows: the text of its only (or first) content, "" when it holds none.
std::string cellText(const Draftel::Entities::TableEntity::Cell& cell) {
    for (const auto& content : cell.Contents) {
        if (const auto* text = std::get_if<std::string>(&content.CadValue.GetValue())) return *text;
    }
    return "";
}

std::string hexHandle(std::uint64_t handle) {
    char text[32];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(handle));
    return text;
}

// The texts of every cell of every model-space table of a drawing, by table handle, row by row.
std::map<std::uint64_t, std::vector<std::vector<std::string>>> tableTexts(const fs::path& drawing) {
    std::map<std::uint64_t, std::vector<std::vector<std::string>>> found;
    const auto document = Plintor::DrawingCadReader::ReadDwg(drawing.string(), nullptr);
    for (const auto& entity : document->ModelSpace()->Entities().Items()) {
        const auto* table = dynamic_cast<const Draftel::Entities::TableEntity*>(entity.get());
        if (!table) continue;
        auto& rows = found[table->Handle()];
        for (const auto& row : table->Rows()) {
            std::vector<std::string>& texts = rows.emplace_back();
            for (const auto& cell : row.Cells) texts.push_back(cellText(cell));
        }
    }
    return found;
}

TEST(PlintorTablesCorpus, TablesAreWrittenAsInsertsOfTheirBlocksWithTheReferenceCellTexts) {
    const fs::path folder = PlintorTesting::corpusFolder();
    if (!fs::exists(folder / "MANIFEST.tsv")) GTEST_SKIP() << "no drawing corpus at " << folder;
    if (!PlintorTesting::dxfCheckerAvailable()) GTEST_SKIP() << "the independent DXF reader (python3-ezdxf) is not installed";

    // One drawing per layout: the cell data of AC1015 and AC1018, the cell data with typed values of
    // AC1021, and the table content of AC1024 on; TS1 also holds fields and a field list.
    const std::vector<std::string> drawings{
        "AC1015/lrd__TS1.dwg",          "AC1015/lrd__example_2000.dwg", "AC1018/lrd__example_2004.dwg",
        "AC1021/lrd__example_2007.dwg", "AC1024/lrd__example_2010.dwg", "AC1027/lrd__example_2013.dwg",
        "AC1032/lrd__example_2018.dwg",
    };
    const fs::path output = fs::temp_directory_path() / ("plintor-tables-" + std::to_string(getpid()) + ".dxf");
    int tables = 0;
    for (const std::string& drawing : drawings) {
        SCOPED_TRACE(drawing);
        const fs::path input = folder / drawing;
        const fs::path reference = PlintorTesting::referenceDxfOf(input);
        if (!fs::exists(input) || !fs::exists(reference)) continue;
        fs::remove(output);
        const auto result = PlintorTesting::runPlintor({input.string(), output.string(), TablesToken},
                                                       {{"TARNVALE_CONVERT_TOKEN", TablesToken}});
        ASSERT_EQ(result.exitCode, 0) << result.standardError;
        const nlohmann::json found = PlintorTesting::runCheckScript("check_tables.py", {output.string(), reference.string()});
        ASSERT_TRUE(found.contains("differences")) << found.dump();
        EXPECT_EQ(found["audit_errors"], nlohmann::json::array());
        EXPECT_EQ(found["differences"], nlohmann::json::array());
        ASSERT_FALSE(found["cells"].empty());
        EXPECT_GE(found["objects"]["ours"]["TABLESTYLE"].get<int>(), 1);

        const auto ours = tableTexts(input);
        for (const auto& [handle, rows] : found["cells"].items()) {
            SCOPED_TRACE(handle);
            const auto table = std::find_if(ours.begin(), ours.end(), [&](const auto& entry) { return hexHandle(entry.first) == handle; });
            ASSERT_NE(table, ours.end());
            EXPECT_EQ(table->second, rows.get<std::vector<std::vector<std::string>>>());
            ++tables;
        }
    }
    fs::remove(output);
    EXPECT_GE(tables, 1);
}

}  // namespace

namespace {

// The R13 and R14 copies of the example drawing hold the same table as its R2000 copy; their
// references write it as an insert and hold no cells to compare with, the R2000 reference does.
TEST(PlintorTablesCorpus, TheR13AndR14CopiesHoldTheCellTextsOfTheR2000Copy) {
    const fs::path folder = PlintorTesting::corpusFolder();
    if (!fs::exists(folder / "MANIFEST.tsv")) GTEST_SKIP() << "no drawing corpus at " << folder;
    if (!PlintorTesting::dxfCheckerAvailable()) GTEST_SKIP() << "the independent DXF reader (python3-ezdxf) is not installed";
    const fs::path reference = folder / "AC1015/lrd__example_2000.ref.dxf";
    const nlohmann::json found = PlintorTesting::runCheckScript("check_tables.py", {reference.string(), reference.string()});
    ASSERT_TRUE(found.contains("cells")) << found.dump();
    ASSERT_EQ(found["cells"].size(), 1u);
    const auto wanted = found["cells"].begin()->get<std::vector<std::vector<std::string>>>();
    for (const char* drawing : {"AC1012/lrd__example_r13.dwg", "AC1014/lrd__example_r14.dwg"}) {
        SCOPED_TRACE(drawing);
        const auto ours = tableTexts(folder / drawing);
        ASSERT_EQ(ours.size(), 1u);
        EXPECT_EQ(ours.begin()->second, wanted);
    }
}

}  // namespace

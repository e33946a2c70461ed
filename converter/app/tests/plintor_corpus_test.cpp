#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "CorpusCounts.h"
#include "DxfCheck.h"
#include "DxfStructureCheck.h"
#include "PlintorProcess.h"
#include "draftel/Entities/ProxyEntity.h"
#include "draftel/Entities/TextEntity.h"
#include "draftel/Entities/UnknownEntity.h"
#include "draftel/Tables/BlockRecord.h"
#include "plintor/Baking/DrawingProxyBaker.h"
#include "plintor/DrawingCadReader.h"

namespace fs = std::filesystem;

namespace {

const std::string Token = "fedcba9876543210fedcba9876543210";

struct ManifestRow {
    std::string file;
    std::string version;
    std::string codePage;
    std::string reference;
    std::string counts;  // JSON, or "-" when unknown
};

std::vector<ManifestRow> manifest(const fs::path& folder) {
    std::vector<ManifestRow> rows;
    std::ifstream in(folder / "MANIFEST.tsv");
    std::string line;
    std::getline(in, line);  // column names
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream cellStream(line);
        std::string cell;
        while (std::getline(cellStream, cell, '\t')) cells.push_back(cell);
        if (cells.size() < 6) continue;
        rows.push_back({cells[0], cells[1], cells[3], cells[4], cells[5]});
    }
    return rows;
}

// The value line after a header variable's name and its one code line.
std::string headerValue(const std::string& text, const std::string& name) {
    const std::string marker = "  9\r\n" + name + "\r\n";
    const std::size_t at = text.find(marker);
    if (at == std::string::npos) return "";
    const std::size_t codeEnd = text.find("\r\n", at + marker.size());
    const std::size_t valueEnd = text.find("\r\n", codeEnd + 2);
    return text.substr(codeEnd + 2, valueEnd - codeEnd - 2);
}

std::string readAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// What the bridge bakes into model space: unknown entities, and entities the writer has no record for,
// replaced by plain geometry from their proxy graphics. The drawing is read and baked here as plintor
// does it, and what baking added is counted by type apart from what was read, so that the manifest's
// counts of read entities still catch one lost LINE.
struct BridgeCount {
    int replaced = 0;                                   // model-space entities that baking took out
    nlohmann::json replacedTypes = nlohmann::json::object();  // DXF type -> entities baking took out
    nlohmann::json baked = nlohmann::json::object();  // DXF type -> entities baking put in
    int bakedTotal = 0;
    std::vector<std::string> bakedTexts;                // the values of the baked TEXT entities
};

BridgeCount bakedInModelSpace(const fs::path& drawing) {
    const auto document = Plintor::DrawingCadReader::ReadDwg(drawing.string(), nullptr);
    std::set<const Draftel::Entities::Entity*> read;
    // Held so that what baking takes out can still be asked its type.
    const auto readEntities = document->ModelSpace()->Entities().Items();
    for (const auto& entity : readEntities) read.insert(entity.get());
    Draftel::ProxyBaking::DrawingProxyBaker::Bake(*document);

    BridgeCount count;
    std::set<const Draftel::Entities::Entity*> kept;
    for (const auto& entity : document->ModelSpace()->Entities().Items()) {
        if (read.contains(entity.get())) {
            kept.insert(entity.get());
            continue;
        }
        const std::string type = entity->ObjectName();
        count.baked[type] = count.baked.value(type, 0) + 1;
        if (const auto* text = dynamic_cast<const Draftel::Entities::TextEntity*>(entity.get())) {
            count.bakedTexts.push_back(text->Value);
        }
        ++count.bakedTotal;
    }
    count.replaced = static_cast<int>(read.size() - kept.size());
    // What baking took out, by the type the reference counts it as: R13 and R14 files keep the entities
    // of newer classes as proxies, and from R2000 on the reference names a proxy by its class.
    const bool proxiesByVersion = document->Header->Version <= Draftel::ACadVersion::AC1014;
    for (const auto& held : readEntities) {
        const Draftel::Entities::Entity* entity = held.get();
        if (kept.contains(entity)) continue;
        std::string type = entity->ObjectName();
        if (proxiesByVersion && dynamic_cast<const Draftel::Entities::UnknownEntity*>(entity)) {
            type = "ACAD_PROXY_ENTITY";
        } else if (const auto* proxy = dynamic_cast<const Draftel::Entities::ProxyEntity*>(entity);
                   proxy && proxy->DxfClass && !proxiesByVersion) {
            type = proxy->DxfClass->DxfName;
        }
        count.replacedTypes[type] = count.replacedTypes.value(type, 0) + 1;
    }
    return count;
}

// Drawings whose baked geometry is known by hand: the bridge must at least bake these.
nlohmann::json knownBakes(const ManifestRow& row) {
    if (row.file == "AC1021/lrd__Helix.dwg") return nlohmann::json::object({{"LWPOLYLINE", 1}});            // the helix
    if (row.file == "AC1032/lrd__LiveSection1.dwg") return nlohmann::json::object({{"LWPOLYLINE", 1}});  // the section object's outline
    return nlohmann::json::object();
}

}  // namespace

// The count comparison itself: a type that vanishes from the output is a difference, a type written
// otherwise by design is not.
TEST(PlintorCorpus, CountComparisonCatchesAVanishedType) {
    const auto reference = nlohmann::json::parse(
        R"({"LINE": 8, "SPLINE": 2, "DIMENSION": 9, "ACAD_TABLE": 1, "INSERT": 3, "TRACE": 1, "LIGHT": 1,)"
        R"( "REGION": 2, "ACAD_PROXY_ENTITY": 1})");
    const auto replaced = nlohmann::json::parse(R"({"ACAD_PROXY_ENTITY": 1})");
    const auto baked = nlohmann::json::parse(R"({"LWPOLYLINE": 2})");
    const auto whole = nlohmann::json::parse(R"({"LINE": 8, "SPLINE": 2, "DIMENSION": 9, "INSERT": 4, "SOLID": 1,)"
                                             R"( "LWPOLYLINE": 2})");
    const auto expected = PlintorTesting::expectedCounts(reference, replaced, baked);
    EXPECT_EQ(PlintorTesting::countDifferences(expected, whole, "AC1012"), std::vector<std::string>{});
    // R14 output writes regions.
    EXPECT_EQ(PlintorTesting::countDifferences(expected, whole, "AC1014"),
              std::vector<std::string>{"REGION: 0 written, 2 expected"});
    for (const char* type : {"SPLINE", "DIMENSION"}) {
        auto without = whole;
        without.erase(type);
        EXPECT_EQ(PlintorTesting::countDifferences(expected, without, "AC1012").size(), 1u) << type;
    }
    auto extra = whole;
    extra["CIRCLE"] = 1;
    EXPECT_EQ(PlintorTesting::countDifferences(expected, extra, "AC1012"),
              std::vector<std::string>{"CIRCLE: 1 written, none expected"});
    for (const auto& entry : PlintorTesting::writtenOtherwise()) EXPECT_FALSE(entry.reason.empty()) << entry.type;
}

TEST(PlintorCorpus, EveryDrawingConvertsAndReadsBack) {
    const fs::path folder = PlintorTesting::corpusFolder();
    if (!fs::exists(folder / "MANIFEST.tsv")) GTEST_SKIP() << "no drawing corpus at " << folder;
    if (!PlintorTesting::dxfCheckerAvailable()) GTEST_SKIP() << "the independent DXF reader (python3-ezdxf) is not installed";

    const fs::path output = fs::temp_directory_path() / ("plintor-corpus-" + std::to_string(getpid()) + ".dxf");
    int converted = 0;
    for (const ManifestRow& row : manifest(folder)) {
        SCOPED_TRACE(row.file);
        fs::remove(output);
        const auto result = PlintorTesting::runPlintor({(folder / row.file).string(), output.string(), Token},
                                                       {{"TARNVALE_CONVERT_TOKEN", Token}});
        EXPECT_EQ(result.standardOutput, "");
        ASSERT_EQ(result.exitCode, 0) << result.standardError;
        ++converted;

        const std::string text = readAll(output);
        const auto fault = PlintorTesting::FirstStructureFault(text);
        EXPECT_FALSE(fault) << "line " << fault->line << ": " << fault->what;
        EXPECT_EQ(headerValue(text, "$ACADVER"), row.version);
        // The reader names code pages in lower case; the page itself must be the drawing's.
        const auto lower = [](std::string value) {
            for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return value;
        };
        EXPECT_EQ(lower(headerValue(text, "$DWGCODEPAGE")), lower(row.codePage));

        const auto found = PlintorTesting::checkDxf(output.string());
        ASSERT_FALSE(found.contains("read_error") || found.contains("missing")) << found.dump();
        EXPECT_EQ(found["errors"], nlohmann::json::array()) << found.dump();
        // What records name (layers, line types, text styles, blocks, applications of extended data),
        // TABLES holds.
        EXPECT_EQ(found["dangling"], nlohmann::json::array());

        const BridgeCount bridge = bakedInModelSpace(folder / row.file);
        std::cout << "[ bridge   ] " << row.file << ": " << bridge.replaced << " model-space entities " << bridge.replacedTypes.dump() << " baked into "
                  << bridge.bakedTotal << " " << bridge.baked.dump() << std::endl;
        const nlohmann::json known = knownBakes(row);
        for (const auto& [type, count] : known.items()) EXPECT_GE(bridge.baked.value(type, 0), count.get<int>()) << type;

        // Every entity type of the drawing is written in model space with the drawing's own count,
        // besides what the bridge baked and the types written otherwise by design.
        if (row.counts != "-" && !row.counts.empty()) {
            const auto expected = PlintorTesting::expectedCounts(nlohmann::json::parse(row.counts), bridge.replacedTypes,
                                                                 bridge.baked);
            EXPECT_EQ(PlintorTesting::countDifferences(expected, found["counts"], row.version),
                      std::vector<std::string>{});
        }
        // Splines stored with fit points only get the knots and control points of their curve: those
        // of the reference when the fit tolerance is (about) zero, else a curve through every fit point.
        if (!row.reference.empty()) {
            const auto splines =
                PlintorTesting::runCheckScript("check_splines.py", {output.string(), (folder / row.reference).string()});
            ASSERT_TRUE(splines.contains("splines")) << splines.dump();
            for (const auto& spline : splines["splines"]) {
                SCOPED_TRACE("spline " + spline["handle"].get<std::string>());
                ASSERT_FALSE(spline.contains("missing"));
                EXPECT_EQ(spline["flags"], spline["reference_flags"]);
                ASSERT_FALSE(spline["fit_distance"].is_null()) << spline.dump();
                EXPECT_LE(spline["fit_distance"].get<double>(), 1e-9);
                if (spline["fit_tolerance"].get<double>() <= 1e-10) {
                    ASSERT_FALSE(spline["knots"].is_null() || spline["control_points"].is_null()) << spline.dump();
                    EXPECT_LE(spline["knots"].get<double>(), 1e-6);
                    EXPECT_LE(spline["control_points"].get<double>(), 1e-6);
                }
                std::cout << "[ spline   ] " << row.file << " " << spline.dump() << std::endl;
            }
        }
        // Texts read back as the reference drawing holds them.
        if (!row.reference.empty()) {
            // Attributes are compared whenever inserts were written.
            for (const std::string type : {"TEXT", "MTEXT", "ATTRIB"}) {
                if (!found["counts"].contains(type == "ATTRIB" ? "INSERT" : type)) continue;
                const auto reference = PlintorTesting::checkDxf((folder / row.reference).string());
                auto ours = found["texts"][type].get<std::vector<std::string>>();
                // The reference holds the drawing's own texts; what the bridge baked comes on top.
                if (type == "TEXT") {
                    for (const std::string& baked : bridge.bakedTexts) {
                        const auto at = std::find(ours.begin(), ours.end(), baked);
                        if (at != ours.end()) ours.erase(at);
                    }
                }
                auto theirs = reference["texts"][type].get<std::vector<std::string>>();
                std::sort(ours.begin(), ours.end());
                std::sort(theirs.begin(), theirs.end());
                EXPECT_EQ(ours, theirs) << type;
            }
        }
    }
    fs::remove(output);
    EXPECT_GT(converted, 0);
}

// The R14 and R2000 ellipse drawings name an application of 36 characters in a dimension style's
// extended data. From AC1015 on TABLES holds every application the reference DXF holds; the R14 drawing cannot hold
// the long name in its version, so the record is left out together with the extended data that
// names it.
TEST(PlintorCorpus, EllipseDrawingsKeepTablesAndExtendedDataConsistent) {
    const fs::path folder = PlintorTesting::corpusFolder();
    if (!fs::exists(folder / "MANIFEST.tsv")) GTEST_SKIP() << "no drawing corpus at " << folder;
    if (!PlintorTesting::dxfCheckerAvailable()) GTEST_SKIP() << "the independent DXF reader (python3-ezdxf) is not installed";

    const std::string longName = "ACAD_DSTYLE_DIMJOGGED_JOGANGLE_SYMBOL";
    const fs::path output = fs::temp_directory_path() / ("plintor-ellipse-" + std::to_string(getpid()) + ".dxf");
    int checked = 0;
    for (const ManifestRow& row : manifest(folder)) {
        if (row.file.find("ellipse") == std::string::npos) continue;
        SCOPED_TRACE(row.file);
        fs::remove(output);
        const auto result = PlintorTesting::runPlintor({(folder / row.file).string(), output.string(), Token},
                                                       {{"TARNVALE_CONVERT_TOKEN", Token}});
        ASSERT_EQ(result.exitCode, 0) << result.standardError;
        const auto found = PlintorTesting::checkDxf(output.string());
        ASSERT_TRUE(found.contains("tables")) << found.dump();
        EXPECT_EQ(found["dangling"], nlohmann::json::array());
        const auto appIds = found["tables"]["APPID"].get<std::vector<std::string>>();
        const bool holdsLongName = std::find(appIds.begin(), appIds.end(), longName) != appIds.end();
        if (row.version == "AC1014") {
            EXPECT_FALSE(holdsLongName);
            EXPECT_NE(result.standardError.find("Draftel.Tables.AppId with name " + longName +
                                                " is not valid for version AC1014."),
                      std::string::npos)
                << result.standardError;
        }
        if (!row.reference.empty()) {
            const auto reference = PlintorTesting::checkDxf((folder / row.reference).string());
            EXPECT_EQ(found["tables"]["APPID"], reference["tables"]["APPID"]);
            if (row.version == "AC1015") {
                EXPECT_TRUE(holdsLongName);
            }
            EXPECT_EQ(found["tables"]["DIMSTYLE"], reference["tables"]["DIMSTYLE"]);
        }
        ++checked;
    }
    fs::remove(output);
    EXPECT_GE(checked, 2);
}

namespace {

// Per FIELD record (by handle): its texts (groups 1, 2, 6 and 7: the codes, keys and values), in order.
std::map<std::string, std::vector<std::string>> fieldTexts(const std::string& dxf) {
    std::map<std::string, std::vector<std::string>> fields;
    std::istringstream lines(dxf);
    std::string code;
    std::string value;
    std::vector<std::string>* current = nullptr;
    bool inField = false;
    while (std::getline(lines, code) && std::getline(lines, value)) {
        if (!value.empty() && value.back() == '\r') value.pop_back();
        const int number = std::stoi(code);
        if (number == 0) {
            inField = value == "FIELD";
            current = nullptr;
        } else if (inField && number == 5 && !current) {
            current = &fields[value];
        } else if (current && (number == 1 || number == 2 || number == 6 || number == 7)) {
            current->push_back(std::to_string(number) + " " + value);
        }
    }
    return fields;
}

}  // namespace

// The R2000 drawing stores its field values with their terminating NUL; the texts are the
// reference's (a "Sheet" and not a "Sheet" with a control byte after it).
TEST(PlintorCorpus, FieldTextsEqualTheReferences) {
    const fs::path folder = PlintorTesting::corpusFolder();
    const fs::path drawing = folder / "AC1015/lrd__TS1.dwg";
    if (!fs::exists(drawing)) GTEST_SKIP() << "corpus file " << drawing << " not found (set TARNVALE_CORPUS)";
    const fs::path output = fs::temp_directory_path() / ("plintor-fields-" + std::to_string(getpid()) + ".dxf");
    const auto result = PlintorTesting::runPlintor({drawing.string(), output.string(), Token}, {{"TARNVALE_CONVERT_TOKEN", Token}});
    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    const auto ours = fieldTexts(readAll(output));
    fs::remove(output);
    const auto theirs = fieldTexts(readAll(PlintorTesting::referenceDxfOf(drawing)));
    ASSERT_FALSE(theirs.empty());
    for (const auto& [handle, texts] : theirs) {
        ASSERT_TRUE(ours.count(handle)) << "FIELD " << handle;
        EXPECT_EQ(ours.at(handle), texts) << "FIELD " << handle;
    }
}

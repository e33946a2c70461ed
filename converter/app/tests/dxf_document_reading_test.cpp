/*
 * Builds a new drawing with some table entries of its own, writes it as DXF in eight versions from
 * AC1012 to AC1032, and has ezdxf read and audit each file. A file passes when it can be read, the
 * audit lists no errors, and the version, a layer and a block come back under the expected names.
 * The document is built afresh for each version, so nothing carries over from one write to the
 * next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DxfCheck.h"
#include "draftel/CadDocument.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/Tables/Collections/LayersTable.h"
#include "draftel/Tables/Collections/LineTypesTable.h"
#include "draftel/Tables/Collections/TextStylesTable.h"
#include "draftel/dxf/DxfWriter.h"

using namespace Draftel;
namespace fs = std::filesystem;

namespace {

// Returns the path of a finished file, which the caller has to remove. The process id in the name
// keeps test runs side by side from overwriting each other.
std::string writeToFile(CadDocument& document, const std::string& name) {
    auto stream = std::make_shared<std::ostringstream>();
    IO::DxfWriter::Write(stream, document, false, nullptr, nullptr);
    const fs::path path = fs::temp_directory_path() / ("plintor-doc-" + std::to_string(getpid()) + "-" + name + ".dxf");
    std::ofstream(path, std::ios::binary) << stream->str();
    return path.string();
}

// A new drawing with a few entries of its own beside the defaults.
void addEntries(CadDocument& document) {
    // The Chinese name makes the text encoding part of the test, and the test looks for it again
    // in what the reader found.
    auto layer = std::make_shared<Tables::Layer>("图层一");
    layer->SetColor(Color(std::int16_t{1}));
    layer->IsOn = false;
    document.Layers()->Add(layer);
    auto truecolor = std::make_shared<Tables::Layer>("Truecolor");
    truecolor->SetColor(Color(10, 200, 30));
    document.Layers()->Add(truecolor);

    auto dashed = std::make_shared<Tables::LineType>("DASHED");
    dashed->Description = "Dashed __ __";
    // A positive length is a dash and a negative one a gap: 0.5 drawn, then 0.25 left open.
    for (double length : {0.5, -0.25}) {
        auto segment = std::make_shared<Tables::LineTypeSegment>();
        segment->Length = length;
        dashed->AddSegment(segment);
    }
    document.LineTypes()->Add(dashed);

    auto style = std::make_shared<Tables::TextStyle>("Chinese");
    style->Filename = "txt.shx";
    style->BigFontFilename = "gbcbig.shx";
    document.TextStyles()->Add(style);

    auto block = std::make_shared<Tables::BlockRecord>("PART");
    block->BlockEntity()->Comments = "a part";
    document.BlockRecords()->Add(block);
}

}  // namespace

TEST(DxfDocumentReading, NewDrawingsOfEveryVersionReadWithoutAuditErrors) {
    if (!PlintorTesting::dxfCheckerAvailable()) GTEST_SKIP() << "the independent DXF reader (python3-ezdxf) is not installed";
    const ACadVersion versions[] = {ACadVersion::AC1012, ACadVersion::AC1014, ACadVersion::AC1015, ACadVersion::AC1018,
                                    ACadVersion::AC1021, ACadVersion::AC1024, ACadVersion::AC1027, ACadVersion::AC1032};
    for (ACadVersion version : versions) {
        CadDocument document;
        document.Header->SetVersion(version);
        // DXF text is UTF-8 from AC1021 on; older files use the code page named in the header.
        // ANSI_936 covers simplified Chinese, so the layer name can be written in it.
        if (version < ACadVersion::AC1021) document.Header->CodePage = "ANSI_936";
        addEntries(document);
        const std::string path = writeToFile(document, ToString(version));
        const auto found = PlintorTesting::checkDxf(path);
        // These two stop the test because the results looked up below mean nothing when the
        // checker could not run or could not read the file.
        ASSERT_FALSE(found.contains("missing")) << found.dump();
        ASSERT_FALSE(found.contains("read_error")) << ToString(version) << ": " << found.dump();
        EXPECT_EQ(found["errors"], nlohmann::json::array()) << ToString(version) << ": " << found.dump();
        EXPECT_EQ(found["version"], ToString(version == ACadVersion::AC1012 || version == ACadVersion::AC1014
                                                 ? ACadVersion::AC1015  // the reader upgrades older files
                                                 : version))
            << found.dump();
        const auto& layers = found["layers"];
        // The name must come back as the same UTF-8 text whichever encoding the file used.
        EXPECT_NE(std::find(layers.begin(), layers.end(), "图层一"), layers.end()) << found.dump();
        const auto& blocks = found["blocks"];
        EXPECT_NE(std::find(blocks.begin(), blocks.end(), "PART"), blocks.end()) << found.dump();
        fs::remove(path);
    }
}

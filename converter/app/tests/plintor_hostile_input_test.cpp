/*
 * Runs the converter on damaged drawings and on paths that are no regular files, and judges exit
 * code, standard error and output file together. Exit code 0 stands for a finished DXF, 1 for a
 * closing failure line and 3 for the closing empty-result sentence. Inputs lie in a Folder, whose
 * contents must be inspected before its destructor removes them. The table of damaged inputs goes
 * through one shared check and then through the expectations an entry brings along; the other
 * tests build their own damage or path.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DxfCheck.h"
#include "DxfNumberScan.h"
#include "DxfStructureCheck.h"
#include "HostileInputs.h"
#include "MessageCheck.h"
#include "PlintorProcess.h"

using PlintorTesting::runPlintor;
namespace fs = std::filesystem;

namespace {

const std::string Token = "fedcba9876543210fedcba9876543210";
const std::string FailurePrefix = "DWG 转换失败：";
const std::string WarningPrefix = "图纸读取提示：";
const std::string EmptyResult = "转换结果为空，请确认图纸是否有效。";

// Owns one temporary directory. The process id and the tag keep parallel test processes and
// successive cases apart, and the constructor clears what an earlier process with the same id may
// have left. A copy going out of scope would delete the directory under the original.
struct Folder {
    explicit Folder(const std::string& tag) {
        path = fs::temp_directory_path() / ("plintor-hostile-" + std::to_string(getpid()) + "-" + tag);
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream(path / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                            static_cast<std::streamsize>(bytes.size()));
        return (path / name).string();
    }
    std::size_t entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(path), {})); }
    fs::path path;
};

// Splits at CRLF only, so a lone line feed stays inside its line, where a later check can find it.
// A closing CRLF opens no further line: "a" CRLF "b" CRLF gives two lines, and empty text gives
// none.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string readAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// What every damaged drawing must give: a DXF without NaN or infinity, or a failure or empty-result
// sentence on one closing line with no output file at all. Only reading notices precede it.
void expectConvertedOrRefused(const PlintorTesting::RunResult& run, const fs::path& output, const Folder& folder) {
    // A fatal assertion leaves only this function; the calling test goes on with its next
    // statement.
    ASSERT_TRUE(run.exitCode == 0 || run.exitCode == 1 || run.exitCode == 3) << "exit " << run.exitCode << "\n" << run.standardError;
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_EQ(PlintorTesting::MessageTextFault(run.standardError), "");
    const std::vector<std::string> lines = linesOf(run.standardError);
    // linesOf gives the same single line with or without the closing CRLF, so that line break has
    // to be checked on the raw text.
    ASSERT_TRUE(run.standardError.empty() || run.standardError.ends_with("\r\n")) << run.standardError;
    // Written as i + 1 < size() because size() - 1 would wrap for an empty list. The last line is
    // passed over since on exit code 1 or 3 it is the closing sentence, checked further down.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rfind(WarningPrefix, 0), 0u) << lines[i];
    }
    if (run.exitCode == 0) {
        ASSERT_TRUE(fs::exists(output));
        const std::string dxf = readAll(output);
        EXPECT_TRUE(dxf.ends_with("EOF\r\n") || dxf.ends_with("EOF\n"));
        // The text after << is evaluated only when the expectation fails, so finding and fault are
        // dereferenced only when they hold something.
        const auto finding = PlintorTesting::FirstNonFiniteNumber(dxf);
        EXPECT_FALSE(finding) << "line " << finding->line << ", group " << finding->code << ": " << finding->value;
        const auto fault = PlintorTesting::FirstStructureFault(dxf);
        EXPECT_FALSE(fault) << "line " << fault->line << ": " << fault->what;
        return;
    }
    ASSERT_FALSE(lines.empty());
    const std::string& last = lines.back();
    if (run.exitCode == 1) {
        EXPECT_EQ(last.rfind(FailurePrefix, 0), 0u) << last;
        EXPECT_EQ(last.find('\n'), std::string::npos) << last;
        EXPECT_GT(last.size(), FailurePrefix.size()) << "a failure line without its reason";
    } else {
        EXPECT_EQ(last, EmptyResult);
    }
    EXPECT_FALSE(fs::exists(output));
    // The one entry is the damaged input, so the caller must put nothing else into the folder.
    // With the output ruled out just above, a second entry points to a temporary file.
    EXPECT_EQ(folder.entries(), 1u) << "something besides the input was left behind";
}

}  // namespace

TEST(PlintorHostileInputs, EveryDamagedDrawingConvertsOrFailsWithOneSentence) {
    const std::vector<PlintorTesting::HostileInput> table = PlintorTesting::BuildHostileInputs();
    if (table.empty()) GTEST_SKIP() << "no drawing corpus at " << PlintorTesting::CorpusFolder() << " (set TARNVALE_CORPUS)";
    int converted = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const PlintorTesting::HostileInput& input = table[i];
        SCOPED_TRACE(input.name);
        // A new folder for each input: neither an output nor a leftover of one case can be counted
        // in the next.
        const Folder folder("case-" + std::to_string(i));
        const std::string path = folder.write("damaged.dwg", input.bytes);
        const fs::path output = folder.path / "out.dxf";
        const auto run = runPlintor({path, output.string(), Token}, {{"TARNVALE_CONVERT_TOKEN", Token}});
        expectConvertedOrRefused(run, output, folder);
        if (run.exitCode == 0) ++converted;
        if (!input.expectedFailure.empty()) {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_NE(linesOf(run.standardError).back().find(input.expectedFailure), std::string::npos) << run.standardError;
        }
        if (!input.expectedWarning.empty()) {
            ASSERT_EQ(run.exitCode, 0) << run.standardError;
            // Searching with prefix and CRLF demands that the notice ends where the expected text
            // ends; a longer notice with the same beginning does not match.
            EXPECT_NE(run.standardError.find(WarningPrefix + input.expectedWarning + "\r\n"), std::string::npos)
                << run.standardError;
            // What is left out leaves a file that an independent reader takes without complaint.
            if (PlintorTesting::dxfCheckerAvailable()) {
                const nlohmann::json check = PlintorTesting::checkDxf(output.string());
                EXPECT_FALSE(check.contains("read_error") || check.contains("missing")) << check.dump();
                EXPECT_EQ(check.value("errors", nlohmann::json::array()), nlohmann::json::array()) << check.dump();
            }
        }
    }
    // Damage that only touches the objects is recovered from: the table must not fail wholesale.
    EXPECT_GT(converted, 0);
}

TEST(PlintorHostileInputs, ADrawingWithoutTablesBlocksAndLayersIsAnEmptyResult) {
    // The object map emptied (its first page says "end"): not one table, block record, layer or
    // dictionary can be found.
    std::vector<std::uint8_t> bytes = PlintorTesting::ReadCorpusFile(PlintorTesting::CorpusFolder() / "AC1015/synth_gbk_R2000.dwg");
    if (bytes.empty()) GTEST_SKIP() << "corpus file AC1015/synth_gbk_R2000.dwg not found (set TARNVALE_CORPUS)";
    // Reads four bytes as a little-endian number: 01 02 00 00 gives 0x0201, which is 513.
    const auto word = [&bytes](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
    };
    const std::uint32_t count = word(0x15);
    // Walks nine-byte records from 0x19 on, each beginning with a number byte and a 32-bit word,
    // and keeps the word of the record numbered 2. For i = 1 the number is at 0x22 and the word at
    // 0x23. Without such a record the optional stays empty and the assertion below stops the test.
    std::optional<std::uint32_t> handles;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (bytes[0x19 + 9 * i] == 2) handles = word(0x19 + 9 * i + 1);
    }
    ASSERT_TRUE(handles && *handles + 2 <= bytes.size());
    bytes[*handles] = 0x00;
    bytes[*handles + 1] = 0x02;

    const Folder folder("lost-tables");
    const std::string path = folder.write("lost.dwg", bytes);
    const fs::path output = folder.path / "out.dxf";
    const auto run = runPlintor({path, output.string(), Token}, {{"TARNVALE_CONVERT_TOKEN", Token}});
    EXPECT_EQ(run.exitCode, 3) << run.standardError;
    ASSERT_FALSE(linesOf(run.standardError).empty());
    EXPECT_EQ(linesOf(run.standardError).back(), EmptyResult);
    EXPECT_NE(run.standardError.find(WarningPrefix), std::string::npos) << "the reasons are not shown";
    EXPECT_FALSE(fs::exists(output));
}

// Opening a pipe that has no writer blocks, and /dev/zero never ends, so a converter that began to
// read these would hang instead of failing. Folder and pipe are tried under both endings because a
// .dxf name is copied unparsed, and that way has to refuse them too.
TEST(PlintorHostileInputs, OnlyRegularFilesAreRead) {
    const Folder folder("not-regular");
    const fs::path directory = folder.path / "folder.dwg";
    fs::create_directories(directory);
    const fs::path dxfDirectory = folder.path / "folder.dxf";
    fs::create_directories(dxfDirectory);
    const fs::path pipe = folder.path / "pipe.dwg";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const fs::path dxfPipe = folder.path / "pipe.dxf";
    ASSERT_EQ(mkfifo(dxfPipe.c_str(), 0600), 0);
    struct Case {
        std::string input;
        std::string kind;
    };
    const Case cases[] = {{directory.string(), "a folder"},
                          {dxfDirectory.string(), "a folder"},
                          {pipe.string(), "a pipe"},
                          {dxfPipe.string(), "a pipe"},
                          {"/dev/zero", "a device"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const fs::path output = folder.path / "out.dxf";
        const auto run = runPlintor({c.input, output.string(), Token}, {{"TARNVALE_CONVERT_TOKEN", Token}});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.standardError,
                  FailurePrefix + c.input + ": is " + c.kind + ", not a regular file; only a drawing file can be converted\r\n");
        EXPECT_FALSE(fs::exists(output));
    }
}

TEST(PlintorHostileInputs, ADrawingWithoutModelSpaceIsAnEmptyResult) {
    // One changed byte and the block control object cannot be read: not one block record, so no
    // model space, while the layers are read. Such a DXF would show nothing, and strict readers
    // refuse a DXF without model space.
    std::vector<std::uint8_t> bytes = PlintorTesting::ReadCorpusFile(PlintorTesting::CorpusFolder() / "AC1015/lrd__entities-3d.dwg");
    // The size check covers a missing file too, whose bytes are empty, and makes the index below
    // valid.
    if (bytes.size() <= 0x4A91) GTEST_SKIP() << "corpus file AC1015/lrd__entities-3d.dwg not found (set TARNVALE_CORPUS)";
    // Pins the corpus file: in a different copy the offset could hit something else. The change
    // from 0x30 to 0x38 sets a single bit.
    ASSERT_EQ(bytes[0x4A91], 0x30);
    bytes[0x4A91] = 0x38;
    const Folder folder("no-model-space");
    const std::string path = folder.write("damaged.dwg", bytes);
    const fs::path output = folder.path / "out.dxf";
    const auto run = runPlintor({path, output.string(), Token}, {{"TARNVALE_CONVERT_TOKEN", Token}});
    EXPECT_EQ(run.exitCode, 3) << run.standardError;
    const std::vector<std::string> lines = linesOf(run.standardError);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2],
              WarningPrefix + "The drawing's model space could not be read; without it nothing of the drawing can be shown");
    EXPECT_EQ(lines.back(), EmptyResult);
    EXPECT_FALSE(fs::exists(output));
}

/*
 * Runs the converter and checks what a caller can observe: exit code, the text on standard error
 * and the files left behind. Tests build their inputs in a Workspace, pass the token both as third
 * argument and in the environment, and compare before the Workspace deletes its folder. They go
 * from the refusal of a wrong call, through the copying of DXF names and the results of empty or
 * failing input, to the rules for the output path and the escaping of names in messages.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "PlintorProcess.h"

using PlintorTesting::runPlintor;
namespace fs = std::filesystem;

namespace {

// Has 32 characters; one fewer or one more is refused below. It contains letters, without which
// the case test would have nothing to change.
const std::string Token = "0123456789abcdef0123456789abcdef";
const std::string Refusal = "拒绝运行：请通过 Tarnvale 插入图纸。\r\n";

// A fresh folder per test, removed afterwards.
struct Workspace {
    // The folder name comes from the running test, and current_test_info() is null outside one, so
    // a Workspace can only be made while a test runs. The process id keeps parallel runs apart.
    Workspace() {
        folder = fs::temp_directory_path() /
                 ("plintor-test-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~Workspace() { fs::remove_all(folder); }

    std::string file(const std::string& name, const std::string& bytes) const {
        const fs::path path = folder / name;
        // The unnamed stream closes at the end of this statement, so the bytes are in the file
        // before the converter starts.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    std::string path(const std::string& name) const { return (folder / name).string(); }

    fs::path folder;
};

std::string readAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace

// Each case breaks one condition of the call. The cases of wrong length give the same value on
// both sides, so the length itself must be what is refused and not a mismatch; the trailing blank
// shows that the argument is compared untrimmed.
TEST(PlintorCallerCheck, RefusesWithoutTouchingAnything) {
    Workspace w;
    const std::string input = w.file("in.dxf", "0\r\nEOF\r\n");
    const std::string output = w.path("out.dxf");
    using Variables = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        Variables variables;
    };
    const Case cases[] = {
        {"two arguments", {input, output}, {{"TARNVALE_CONVERT_TOKEN", Token}}},
        {"four arguments", {input, output, Token, "extra"}, {{"TARNVALE_CONVERT_TOKEN", Token}}},
        {"no arguments", {}, {{"TARNVALE_CONVERT_TOKEN", Token}}},
        {"token unset", {input, output, Token}, {}},
        {"token empty", {input, output, ""}, {{"TARNVALE_CONVERT_TOKEN", ""}}},
        {"31 characters", {input, output, Token.substr(1)}, {{"TARNVALE_CONVERT_TOKEN", Token.substr(1)}}},
        {"33 characters", {input, output, Token + "0"}, {{"TARNVALE_CONVERT_TOKEN", Token + "0"}}},
        {"different case", {input, output, "0123456789ABCDEF0123456789ABCDEF"}, {{"TARNVALE_CONVERT_TOKEN", Token}}},
        {"trailing blank", {input, output, Token + " "}, {{"TARNVALE_CONVERT_TOKEN", Token}}},
    };
    for (const Case& c : cases) {
        const auto result = runPlintor(c.arguments, c.variables);
        EXPECT_EQ(result.exitCode, 1) << c.name;
        EXPECT_EQ(result.standardError, Refusal) << c.name;
        EXPECT_EQ(result.standardOutput, "") << c.name;
        // The input would otherwise simply be copied, so an output here would mean that the check
        // came too late.
        EXPECT_FALSE(fs::exists(output)) << c.name;
    }
}

TEST(PlintorPassThrough, DxfNamesAreCopiedByteForByte) {
    Workspace w;
    // Not a DXF at all: the name alone decides, the content is never parsed.
    const std::string bytes = std::string("not parsed\0\xFF\r\n", 15);
    // Upper case and a blank or tab at the end of the name do not keep it from counting as DXF.
    for (const char* name : {"drawing.DXF", "drawing.dxf ", "drawing.dxf\t", "drawing.Dxf"}) {
        const std::string input = w.file(name, bytes);
        const std::string output = w.path("out.dxf");
        const auto result = runPlintor({input, output, Token}, {{"TARNVALE_CONVERT_TOKEN", Token}});
        EXPECT_EQ(result.exitCode, 0) << name << result.standardError;
        EXPECT_EQ(result.standardError, "") << name;
        EXPECT_EQ(result.standardOutput, "") << name;
        EXPECT_EQ(readAll(output), bytes) << name;
        fs::remove(output);
    }
}

TEST(PlintorPassThrough, ReplacesAnExistingOutputWhole) {
    Workspace w;
    const std::string input = w.file("in.dxf", "short");
    // Longer than the new content: written over without truncation, the five new bytes would leave
    // 995 of the old ones.
    const std::string output = w.file("out.dxf", std::string(1000, 'x'));
    const auto result = runPlintor({input, output, Token}, {{"TARNVALE_CONVERT_TOKEN", Token}});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(readAll(output), "short");
}

TEST(PlintorResults, EmptyAndFailedConversions) {
    Workspace w;
    const std::string empty = w.file("empty.dxf", "");
    // The same text under three names that are close to a DXF name but are taken as drawings:
    // another ending follows, the dot is missing, or a blank comes between dot and letters. Taken
    // as DXF, each would be copied and exit with 0.
    const std::string notDwg = w.file("drawing.dxf.dwg", "0\r\nSECTION\r\n");
    const std::string dotless = w.file("dxf", "0\r\nSECTION\r\n");
    const std::string blankAfterDot = w.file("drawing. dxf", "0\r\nSECTION\r\n");
    const std::string missing = w.path("missing.dwg");
    const std::string missingDxf = w.path("missing.dxf");
    struct Case {
        const char* name;
        std::string input;
        // Without a value PLINTOR_DEBUG is not passed at all, which is not the same as an empty
        // one; of the values tried only "1" gives the long form.
        std::optional<std::string> debug;
        int exitCode;
        std::string errorStart;
    };
    const Case cases[] = {
        {"empty dxf", empty, std::nullopt, 3, "转换结果为空，请确认图纸是否有效。\r\n"},
        {"missing dwg", missing, std::nullopt, 1, "DWG 转换失败：" + missing},
        {"missing dxf", missingDxf, std::nullopt, 1, "DWG 转换失败：" + missingDxf},
        {"debug true is not 1", missing, "true", 1, "DWG 转换失败：" + missing},
        {"debug 01 is not 1", missing, "01", 1, "DWG 转换失败：" + missing},
        {"debug 1 gives the full text", missing, "1", 1, "Draftel::IOException: " + missing},
        {"a .dxf.dwg name is read as DWG", notDwg, std::nullopt, 1, "DWG 转换失败："},
        {"a name dxf without a dot is read as DWG", dotless, std::nullopt, 1, "DWG 转换失败："},
        {"a blank between dot and letters stays", blankAfterDot, std::nullopt, 1, "DWG 转换失败："},
    };
    for (const Case& c : cases) {
        const std::string output = w.path("out.dxf");
        std::vector<std::pair<std::string, std::string>> variables{{"TARNVALE_CONVERT_TOKEN", Token}};
        if (c.debug) variables.emplace_back("PLINTOR_DEBUG", *c.debug);
        const auto result = runPlintor({c.input, output, Token}, variables);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(result.standardError.substr(0, c.errorStart.size()), c.errorStart) << c.name << ": " << result.standardError;
        EXPECT_EQ(result.standardError.substr(result.standardError.size() - 2), "\r\n") << c.name;
        EXPECT_EQ(result.standardError.find('\n'), result.standardError.size() - 1) << c.name << ": one line";
        EXPECT_EQ(result.standardOutput, "") << c.name;
        EXPECT_FALSE(fs::exists(output)) << c.name;
    }
}

TEST(PlintorResults, UnwritableOutputFailsWithoutLeavingAFile) {
    Workspace w;
    const std::string input = w.file("in.dxf", "data");
    const std::string output = w.path("no-such-folder/out.dxf");
    const auto result = runPlintor({input, output, Token}, {{"TARNVALE_CONVERT_TOKEN", Token}});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardError.rfind("DWG 转换失败：" + output, 0), 0u) << result.standardError;
    EXPECT_FALSE(fs::exists(output));
}

namespace {

const std::string FailurePrefix = "DWG 转换失败：";

// The kind of what is at the path itself, links not followed; "none" when nothing is there.
std::string kindAt(const fs::path& path) {
    // symlink_status looks at the link itself: a link to a pipe gives "link", and so does a
    // dangling one. With status the tests could not tell a kept link from one replaced by a file
    // of the kind it points to.
    switch (fs::symlink_status(path).type()) {
        case fs::file_type::not_found: return "none";
        case fs::file_type::regular: return "file";
        case fs::file_type::directory: return "folder";
        case fs::file_type::fifo: return "pipe";
        case fs::file_type::symlink: return "link";
        default: return "other";
    }
}

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

}  // namespace

TEST(PlintorOutputPath, WhatIsNotARegularFileIsRefusedAndLeftAlone) {
    // Only things a test may make: a folder, a pipe and links. A pipe without a reader would also
    // have stalled the write for ever.
    Workspace w;
    const std::string input = w.file("in.dxf", "0\r\nEOF\r\n");
    fs::create_directory(w.folder / "folder.dxf");
    ASSERT_EQ(mkfifo((w.folder / "pipe.dxf").c_str(), 0600), 0);
    fs::create_symlink(w.folder / "pipe.dxf", w.folder / "link-to-pipe.dxf");
    fs::create_symlink(w.folder / "folder.dxf", w.folder / "link-to-folder.dxf");
    fs::create_symlink(w.folder / "nowhere.dxf", w.folder / "dangling.dxf");
    // Taken once the whole setup stands, so that a created nowhere.dxf or a leftover temporary
    // file shows as a difference at the end.
    const std::set<std::string> before = namesIn(w.folder);
    struct Case {
        const char* name;
        std::string error;
        std::string kind;
    };
    const std::string notRegular = ", not a regular file; the result is written only to a regular file";
    // The message describes what a link leads to, while kind is what must still be at the path
    // afterwards. For the dangling link the run has to fail rather than create the target.
    const Case cases[] = {
        {"folder.dxf", ": is a folder" + notRegular, "folder"},
        {"pipe.dxf", ": is a pipe" + notRegular, "pipe"},
        {"link-to-pipe.dxf", ": is a pipe" + notRegular, "link"},
        {"link-to-folder.dxf", ": is a folder" + notRegular, "link"},
        {"dangling.dxf", ": No such file or directory", "link"},
    };
    for (const Case& c : cases) {
        const std::string output = w.path(c.name);
        const auto result = runPlintor({input, output, Token}, {{"TARNVALE_CONVERT_TOKEN", Token}});
        EXPECT_EQ(result.exitCode, 1) << c.name;
        EXPECT_EQ(result.standardError, FailurePrefix + output + c.error + "\r\n") << c.name;
        EXPECT_EQ(kindAt(output), c.kind) << c.name;
    }
    EXPECT_EQ(kindAt(w.folder / "pipe.dxf"), "pipe");
    EXPECT_EQ(kindAt(w.folder / "folder.dxf"), "folder");
    EXPECT_EQ(namesIn(w.folder), before) << "nothing made, nothing removed";
}

TEST(PlintorOutputPath, TheDrawingItselfIsNeverTheOutput) {
    Workspace w;
    const std::string content = "0\r\nSECTION\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n";
    const std::string input = w.file("in.dxf", content);
    // A hard link is a second name of equal rank: nothing in the path gives it away, and only the
    // identity of the file shows that it is the input.
    fs::create_hard_link(input, w.folder / "hard-link.dxf");
    fs::create_symlink(input, w.folder / "link.dxf");
    // The same file by another spelling, by a second name and through a link.
    for (const std::string& output : {input, (w.folder / "." / "in.dxf").string(), w.path("hard-link.dxf"), w.path("link.dxf")}) {
        const auto result = runPlintor({input, output, Token}, {{"TARNVALE_CONVERT_TOKEN", Token}});
        EXPECT_EQ(result.exitCode, 1) << output;
        EXPECT_EQ(result.standardError,
                  FailurePrefix + output + ": is the drawing being converted; the result is not written over it\r\n")
            << output;
        // Read after each run, since opening the output for writing with truncation would already
        // have emptied the input.
        EXPECT_EQ(readAll(input), content) << output;
    }
    EXPECT_EQ(kindAt(w.folder / "link.dxf"), "link");
    EXPECT_EQ(namesIn(w.folder), (std::set<std::string>{"in.dxf", "hard-link.dxf", "link.dxf"}));
}

TEST(PlintorOutputPath, AReplacedFileKeepsItsPermissionsAndALinkStaysALink) {
    Workspace w;
    const std::string input = w.file("in.dxf", "new content");
    const std::string target = w.file("target.dxf", "old content that is longer");
    // Read and write for the owner, read for the group, which is 0640. A file made anew would get
    // its mode from the creating call and the umask, so these permissions have to be carried over
    // if the target is replaced.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(target, w.folder / "link.dxf");
    const auto result = runPlintor({input, w.path("link.dxf"), Token}, {{"TARNVALE_CONVERT_TOKEN", Token}});
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(kindAt(w.folder / "link.dxf"), "link");
    EXPECT_EQ(readAll(target), "new content");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(namesIn(w.folder), (std::set<std::string>{"in.dxf", "target.dxf", "link.dxf"})) << "no temporary file left";
}

TEST(PlintorOutputPath, AWriteThatFailsLeavesTheOutputAsItWas) {
    // The converter may write no file past 4 KiB, so writing the result fails as on a full disk.
    Workspace w;
    const std::string input = w.file("in.dxf", std::string(64 * 1024, 'x'));
    const std::string existing = w.file("existing.dxf", "the caller's file");
    const std::string fresh = w.path("fresh.dxf");
    for (const std::string& output : {existing, fresh}) {
        const auto result = runPlintor({input, output, Token}, {{"TARNVALE_CONVERT_TOKEN", Token}}, rlim_t{4096});
        EXPECT_EQ(result.exitCode, 1) << output;
        // Passing the limit raises SIGXFSZ, which by default ends the process; the write fails
        // with this text only when the signal is ignored or handled. The expected message and exit
        // code 1 therefore depend on that as well.
        EXPECT_EQ(result.standardError, FailurePrefix + output + ": File too large\r\n") << output;
    }
    EXPECT_EQ(readAll(existing), "the caller's file");
    EXPECT_EQ(namesIn(w.folder), (std::set<std::string>{"in.dxf", "existing.dxf"})) << "no new or temporary file left";
}

TEST(PlintorMessages, NamesFromOutsideAreEscapedIntoOneLineOfUtf8) {
    // A path (like a name in a drawing) can hold line breaks and bytes that are no UTF-8.
    Workspace w;
    // 0xFF never occurs in UTF-8, and 0xC3 opens a two-byte sequence that the following dot does
    // not continue.
    const std::string missing = w.path("in\r\nnext\x01\xFF\xC3.dwg");
    // What the message must show: each such byte as a backslash, x and two upper-case hex digits,
    // so CR becomes the four characters \x0D.
    const std::string escaped = w.path("in\\x0D\\x0Anext\\x01\\xFF\\xC3.dwg");
    const auto shortForm = runPlintor({missing, w.path("out.dxf"), Token}, {{"TARNVALE_CONVERT_TOKEN", Token}});
    EXPECT_EQ(shortForm.standardError, FailurePrefix + escaped + ": No such file or directory\r\n");
    const auto debugForm =
        runPlintor({missing, w.path("out.dxf"), Token}, {{"TARNVALE_CONVERT_TOKEN", Token}, {"PLINTOR_DEBUG", "1"}});
    EXPECT_EQ(debugForm.standardError, "Draftel::IOException: " + escaped + ": No such file or directory\r\n");
}

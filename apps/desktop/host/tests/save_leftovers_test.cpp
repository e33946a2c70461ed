// What a save killed half-way leaves beside a document is removed when that document is next opened or
// saved; files of any other name, kind or owner stay.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/wait.h>

#include <chrono>
#include <csignal>

#include "commands/files/document_files.h"
#include "commands/files/file_commands.h"
#include "commands/files/save_leftovers.h"
#include "files_test_helpers.h"
#include "support/call_recorder.h"

namespace tarnvale {
namespace {

namespace fs = std::filesystem;
using testing::Answer;
using testing::TempFolder;

TEST(SaveLeftovers, OnlyTheWritersOwnNamesForThisDocumentAreLeftovers) {
  struct Case {
    const char* name;
    bool leftover;
  };
  const Case cases[] = {
      {".工艺.tv.tmp-0123456789ab", true},
      {".工艺.tv.tmp-4242-7", true},  // no random source: the pid and a counter
      {".工艺.tv.tmp-0123456789AB", false},
      {".工艺.tv.tmp-0123456789a", false},
      {".工艺.tv.tmp-0123456789abc", false},
      {".工艺.tv.tmp-", false},
      {".工艺.tv.tmp-12-", false},
      {".工艺.tv.tmp--3", false},
      {"工艺.tv.tmp-0123456789ab", false},
      {".工艺.tv.tmp-0123456789ab.tv", false},
      {".其他.tv.tmp-0123456789ab", false},
      {".x工艺.tv.tmp-0123456789ab", false},
      {"..工艺.tv.tmp-0123456789ab", false},
      {".工艺.tv", false},
      {"工艺.tv", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_save_leftover_name(c.name, "工艺.tv"), c.leftover) << c.name;
  EXPECT_TRUE(names_a_document("a.TV"));
  EXPECT_TRUE(names_a_document("a.tvx"));
  EXPECT_FALSE(names_a_document("a.tvz"));
  EXPECT_FALSE(names_a_document(".bashrc"));
}

class SaveLeftoversCommands : public ::testing::Test {
 protected:
  SaveLeftoversCommands() {
    FileCommandOptions options;
    options.handed_out = handed_out_;
    for (const char* name : {"工艺.tv", "模板.tvx", "图纸.dwg"}) handed_out_->add((root_ / name).string());
    add_file_commands(table_, std::move(options));
  }

  Answer call(const std::string& name, const Json& arguments) { return testing::call(table_, name, arguments); }

  TempFolder root_;
  std::shared_ptr<HandedOutPaths> handed_out_ = std::make_shared<HandedOutPaths>();
  CommandTable table_;
};

// Beside the document: two leftovers of its own saves, and what must stay: another document's
// leftover, a name one character off, a folder, a link to a file elsewhere named like a leftover.
TEST_F(SaveLeftoversCommands, OpeningOrSavingADocumentRemovesItsOwnLeftoversAndNothingElse) {
  for (const char* command : {"read_file_bytes", "write_file_bytes"}) {
    SCOPED_TRACE(command);
    TempFolder elsewhere;
    testing::write_text(elsewhere / "kept.txt", "x");
    testing::write_text(root_ / "工艺.tv", "doc");
    for (const char* name : {".工艺.tv.tmp-0123456789ab", ".工艺.tv.tmp-4242-7"}) {
      testing::write_text(root_ / name, "half a save");
    }
    const std::vector<std::string> kept = {".其他.tv.tmp-0123456789ab", ".工艺.tv.tmp-0123456789abx", "notes.txt"};
    for (const std::string& name : kept) testing::write_text(root_ / name, "x");
    fs::create_directory(root_ / ".工艺.tv.tmp-aaaaaaaaaaaa");
    fs::create_symlink(elsewhere / "kept.txt", root_ / ".工艺.tv.tmp-bbbbbbbbbbbb");

    Json args = {{"path", (root_ / "工艺.tv").string()}};
    if (std::string(command) == "write_file_bytes") args["data"] = Json::array({1, 2, 3});
    Answer answer = call(command, args);
    ASSERT_TRUE(answer.ok) << answer.value;
    std::vector<std::string> expected = kept;
    expected.insert(expected.end(), {".工艺.tv.tmp-aaaaaaaaaaaa", ".工艺.tv.tmp-bbbbbbbbbbbb", "工艺.tv"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(testing::names_in(root_.path()), expected);
    EXPECT_EQ(testing::read_text(elsewhere / "kept.txt"), "x");
    fs::remove(root_ / ".工艺.tv.tmp-aaaaaaaaaaaa");
    fs::remove(root_ / ".工艺.tv.tmp-bbbbbbbbbbbb");
  }
}

// A real save killed half-way: a child process saves a large document and is killed as soon as its
// temporary file appears. The old document is still there, whole, beside the leftover; the next open
// removes the leftover. A save that outruns the kill is tried again larger.
TEST_F(SaveLeftoversCommands, ASaveKilledHalfWayLeavesTheOldFileAndTheNextOpenClearsItsLeftover) {
  const fs::path document = root_ / "工艺.tv";
  testing::write_text(document, "the old document");
  auto leftovers = [&] {
    std::vector<std::string> found;
    for (const std::string& name : testing::names_in(root_.path())) {
      if (is_save_leftover_name(name, "工艺.tv")) found.push_back(name);
    }
    return found;
  };
  bool left = false;
  for (std::size_t size = std::size_t{32} << 20; size <= (std::size_t{256} << 20) && !left; size *= 2) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const Bytes data(size, 'x');
      ::_exit(write_file_bytes(document.string(), data).ok() ? 0 : 1);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!left && std::chrono::steady_clock::now() < deadline) {
      if (!leftovers().empty()) {
        ::kill(child, SIGKILL);
        left = true;
      } else if (::waitpid(child, nullptr, WNOHANG) == child) {
        break;  // the save went through before it could be killed
      } else {
        ::usleep(200);
      }
    }
    if (left) {
      ::waitpid(child, nullptr, 0);
    } else {
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
      testing::write_text(document, "the old document");
    }
  }
  if (!left) GTEST_SKIP() << "every save went through before it could be killed";
  EXPECT_EQ(testing::read_text(document), "the old document");
  ASSERT_EQ(leftovers().size(), 1u);
  EXPECT_TRUE(call("read_file_bytes", {{"path", document.string()}}).ok);
  EXPECT_EQ(leftovers(), std::vector<std::string>{});
  EXPECT_EQ(testing::names_in(root_.path()), std::vector<std::string>{"工艺.tv"});
}

// The leftovers of a document that cannot be read are removed all the same; a file that is no document
// (a drawing read for insertion) clears nothing, nor does a path that was never handed out.
TEST_F(SaveLeftoversCommands, OnlyDocumentsHandedOutAreCleared) {
  testing::write_text(root_ / ".模板.tvx.tmp-0123456789ab", "x");
  EXPECT_FALSE(call("read_file_bytes", {{"path", (root_ / "模板.tvx").string()}}).ok);
  testing::write_text(root_ / "图纸.dwg", "AC1032");
  testing::write_text(root_ / ".图纸.dwg.tmp-0123456789ab", "x");
  testing::write_text(root_ / ".外来.tv.tmp-0123456789ab", "x");
  EXPECT_TRUE(call("read_file_bytes", {{"path", (root_ / "图纸.dwg").string()}}).ok);
  EXPECT_FALSE(call("read_file_bytes", {{"path", (root_ / "外来.tv").string()}}).ok);
  EXPECT_EQ(testing::names_in(root_.path()),
            (std::vector<std::string>{".图纸.dwg.tmp-0123456789ab", ".外来.tv.tmp-0123456789ab", "图纸.dwg"}));
}

}  // namespace
}  // namespace tarnvale

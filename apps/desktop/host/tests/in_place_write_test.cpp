// A writable document in a folder the user may not write can only be saved in place. Such a save,
// killed at any moment, must leave after the next start either the old document or the new one, never
// a mix; not killed, it leaves no copy behind. The writer runs in a child process as an ordinary user
// (root may write any folder), and the start-up clean-up settles what it left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "commands/files/document_files.h"
#include "commands/files/in_place_backup.h"
#include "commands/startup_cleanup.h"
#include "files_test_helpers.h"
#include "support/child_process.h"
#include "tarnvale/build_config.h"

namespace tarnvale {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

constexpr std::size_t kMiB = std::size_t{1} << 20;

std::string repeated(std::string_view piece, std::size_t size) {
  std::string out;
  out.reserve(size);
  while (out.size() < size) out.append(piece.substr(0, std::min(piece.size(), size - out.size())));
  return out;
}

std::uint64_t size_of(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

// The size of the first file in `folder` whose name ends with `suffix`; none when there is none.
std::optional<std::uint64_t> size_of_file_ending(const fs::path& folder, std::string_view suffix) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      return size_of(it->path());
    }
  }
  return std::nullopt;
}

class InPlaceWrite : public ::testing::Test {
 protected:
  InPlaceWrite() {
    ::chmod(root_.path().c_str(), 0755);  // the ordinary user passes through to the folders below
    fs::create_directories(folder());
    testing::write_text(document(), old_content_);
    ::chmod(document().c_str(), 0666);
    ::chmod(folder().c_str(), 0555);
    fs::create_directories(data_home());
    ::chmod(data_home().c_str(), 0777);
  }

  fs::path folder() const { return root_ / "shared"; }
  fs::path document() const { return folder() / "plan.tv"; }
  fs::path data_home() const { return root_ / "data-home"; }
  fs::path app_data() const { return data_home() / build_config::kIdentifier; }
  fs::path backups() const { return app_data() / kInPlaceBackupFolderName; }

  // Starts the save in a child process acting as an ordinary user; kills it once `moment` holds.
  // Gives whether it was killed; the child's own end otherwise (true: it saved).
  struct End {
    bool killed = false;
    bool saved = false;
  };
  End save_and_kill_when(const std::function<bool()>& moment) {
    const pid_t child = ::fork();
    if (child == 0) {
      // The save yields to the test watching it, so that a moment of it is not missed on a busy machine.
      errno = 0;
      if (::nice(10) == -1 && errno != 0) ::_exit(2);
      if (::setenv("XDG_DATA_HOME", data_home().c_str(), 1) != 0 || !testing::act_as_ordinary_user() ||
          ::access(folder().c_str(), W_OK) == 0) {
        ::_exit(2);
      }
      ::_exit(write_file_bytes(document().string(), testing::bytes_of(new_content_)).ok() ? 0 : 1);
    }
    End end;
    int status = 0;
    for (;;) {
      if (::waitpid(child, &status, WNOHANG) == child) break;
      if (moment && moment()) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        end.killed = true;
        break;
      }
    }
    end.saved = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << "the child could not act as a user without folder rights";
    return end;
  }

  // The next start's clean-up, as the program runs it.
  std::string start_again() {
    return clean_up_after_earlier_runs({}, [this]() -> Outcome<fs::path> { return app_data(); });
  }

  TempFolder root_;
  const std::string old_content_ = repeated("old plan, step 10; ", 48 * kMiB);
  const std::string new_content_ = repeated("NEW PLAN / STEP 20 | ", 32 * kMiB);
};

TEST_F(InPlaceWrite, KilledAtAnyMomentTheNextStartLeavesTheOldOrTheNewDocument) {
  struct Moment {
    const char* name;
    std::function<bool()> reached;
  };
  // Each moment is a stretch of the save that lasts while data is written and flushed to disk, long
  // enough to be seen from outside.
  const Moment moments[] = {
      {"while the old content is copied",
       [&] { return size_of_file_ending(backups(), ".copy") && !size_of_file_ending(backups(), ".record"); }},
      {"once the record of the write is on disk", [&] { return size_of_file_ending(backups(), ".record").has_value(); }},
      {"once the document is being rewritten", [&] { return size_of(document()) != old_content_.size(); }},
  };
  for (const Moment& moment : moments) {
    testing::write_text(document(), old_content_);
    const End end = save_and_kill_when(moment.reached);
    EXPECT_TRUE(end.killed) << moment.name << ": the save ended before the moment was seen";
    const std::string notice = start_again();
    const std::string content = testing::read_text(document());
    const bool old_one = content == old_content_;
    EXPECT_TRUE(old_one || content == new_content_)
        << moment.name << ": the document holds " << content.size() << " bytes of neither the old nor the new content";
    // Put back or never touched: a document that was put back is named.
    if (old_one && !notice.empty()) {
      EXPECT_NE(notice.find("“" + document().string() + "”"), std::string::npos) << moment.name << ": " << notice;
    }
    EXPECT_TRUE(!fs::exists(backups()) || testing::names_in(backups()).empty()) << moment.name;
    EXPECT_EQ(start_again(), "") << moment.name << ": the user is told once";
  }
}

TEST_F(InPlaceWrite, NotKilledTheSaveSucceedsAndLeavesNoCopy) {
  const End end = save_and_kill_when(nullptr);
  EXPECT_TRUE(end.saved);
  EXPECT_TRUE(testing::read_text(document()) == new_content_);
  ASSERT_TRUE(fs::exists(backups())) << "the old content went through the copy folder";
  EXPECT_TRUE(testing::names_in(backups()).empty());
  EXPECT_EQ(testing::names_in(folder()), std::vector<std::string>{"plan.tv"});
  EXPECT_EQ(start_again(), "");
}

// The record says what the write was to leave; a start that finds it whole removes the copy only, one
// that finds anything else puts the copy back and names the file once.
TEST(InPlaceRecovery, PutsBackOnlyWhatTheRecordedWriteDidNotFinish) {
  TempFolder root;
  const fs::path backups = root / "backups";
  const fs::path document = root / "plan.tv";
  for (const bool finished : {true, false}) {
    testing::write_text(document, "old");
    // A writer stopped just before its copy went: the record and the copy are on disk.
    const pid_t child = ::fork();
    if (child == 0) {
      const std::string text = "new content";
      ::_exit(write_in_place_with_backup(document, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), backups).ok() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(testing::read_text(document), "new content");
    ASSERT_TRUE(testing::names_in(backups).empty());
    // Made again by hand, as a kill would have left them: the copy of "old" and the record of the write.
    const std::string id = std::to_string(child) + "-1";
    testing::write_text(backups / (id + ".copy"), "old");
    testing::write_text(backups / (id + ".record"),
                        "tarnvale in-place write\nsize 11\nsha256 "
                        "fe32608c9ef5b6cf7e3f946480253ff76f24f4ec0678f3d0f07f9844cbff9601\ntarget " +
                            document.string());
    if (!finished) testing::write_text(document, "new co");
    testing::write_text(backups / "notes.txt", "kept");
    const auto writes = recover_interrupted_writes(backups, [](pid_t) { return false; });
    EXPECT_EQ(testing::read_text(document), finished ? "new content" : "old") << finished;
    ASSERT_EQ(writes.size(), finished ? 0u : 1u);
    if (!finished) {
      EXPECT_EQ(interrupted_writes_notice(writes), "上次保存时程序意外中断，已将 “" + document.string() + "” 恢复为保存前的内容。");
    }
    EXPECT_EQ(testing::names_in(backups), std::vector<std::string>{"notes.txt"}) << finished;
    fs::remove(backups / "notes.txt");
  }
}

}  // namespace
}  // namespace tarnvale

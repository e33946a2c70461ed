// Files the page makes reach the user through the save dialog; the page proposes a name only, and
// the bytes land where the dialog answered, or nowhere when it was cancelled.
#include <gtest/gtest.h>

#include "commands/files/save_download.h"
#include "core/dispatcher.h"
#include "files_test_helpers.h"
#include "support/call_recorder.h"
#include "support/memory_host.h"

namespace tarnvale {
namespace {

namespace fs = std::filesystem;
using testing::Answer;
using testing::MemoryHost;
using testing::TempFolder;

TEST(DownloadFileName, KeepsOnlyTheLastSegmentOfTheProposedName) {
  // Both kinds of slash separate segments, whatever the platform, and spaces and dots at the end
  // are taken off, so " report. " becomes "report". When nothing usable is left there is no name
  // at all. The last case gives its length because a plain literal would stop at the zero byte and
  // test only "a".
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"工序清单.xlsx", "工序清单.xlsx"},
      {"../../home/user/.bashrc", ".bashrc"},
      {"C:\\Users\\x\\theme.json", "theme.json"},
      {"/etc/passwd", "passwd"},
      {" report. ", "report"},
      {"folder/", std::nullopt},
      {"..", std::nullopt},
      {"", std::nullopt},
      {std::string("a\0b.xlsx", 8), std::nullopt},
  };
  for (const auto& [proposed, expected] : cases) EXPECT_EQ(download_file_name(proposed), expected) << proposed;
}

// Calls the command as the window "main", with a host that records each dialog and answers it from
// dialog_answer. That answer has to be set before save is called.
class SaveDownloadTest : public ::testing::Test {
 protected:
  SaveDownloadTest() {
    add_save_download_command(table_);
    host_.add_window("main");
  }

  // Runs the command and lets the dialog answer.
  Answer save(const Json& args) {
    Answer answer = testing::call(dispatcher_, "save_download", args, &host_, nullptr, "main");
    // The dialog's answer is posted, not given at once, so without this step the command would
    // still be waiting.
    host_.run_posted();
    return answer;
  }

  TempFolder folder_;
  MemoryHost host_;
  CommandTable table_;
  Dispatcher dispatcher_{table_};
};

TEST_F(SaveDownloadTest, WritesTheBytesWhereTheUserChoseAndProposesOnlyAName) {
  const fs::path chosen = folder_.path() / "chosen.xlsx";
  host_.dialog_answer = std::vector<std::string>{chosen.string()};
  // The four numbers are the bytes of "PK" followed by 3 and 4, the text compared below.
  const Answer answer = save({{"fileName", "../../elsewhere/工序清单.xlsx"}, {"data", {80, 75, 3, 4}}});
  ASSERT_TRUE(answer.ok) << answer.error_text();
  EXPECT_EQ(answer.value, chosen.string());
  EXPECT_EQ(testing::read_text(chosen), std::string("PK\x03\x04"));
  ASSERT_EQ(host_.dialogs.size(), 1u);
  const auto& [parent, options] = host_.dialogs[0];
  EXPECT_EQ(parent, "main");
  EXPECT_TRUE(options.save);
  // Of the proposed path only the last segment reaches the dialog; its extension becomes the one
  // filter.
  EXPECT_EQ(options.default_path, "工序清单.xlsx");
  ASSERT_EQ(options.filters.size(), 1u);
  EXPECT_EQ(options.filters[0].extensions, std::vector<std::string>{"xlsx"});
  EXPECT_FALSE(fs::exists(folder_.path().parent_path() / "elsewhere"));
}

TEST_F(SaveDownloadTest, ACancelledDialogWritesNothing) {
  // An empty answer stands for a cancelled dialog. The command still succeeds and answers null, so
  // the page can tell this from a failure.
  host_.dialog_answer.reset();
  const Answer answer = save({{"fileName", "theme.json"}, {"data", {1, 2}}});
  ASSERT_TRUE(answer.ok);
  EXPECT_TRUE(answer.value.is_null());
  EXPECT_TRUE(fs::is_empty(folder_.path()));
}

TEST_F(SaveDownloadTest, RefusesAnUnusableNameBeforeAskingAndReportsAFailedWrite) {
  // Nothing follows the slash, so no name is left. The refusal comes first and the user never sees
  // a dialog.
  const Answer refused = save({{"fileName", "a/"}, {"data", {1}}});
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error_text(), "文件名无效");
  EXPECT_TRUE(host_.dialogs.empty());

  // The chosen folder doesn't exist and isn't created, so the write fails after the dialog was
  // answered.
  host_.dialog_answer = std::vector<std::string>{(folder_.path() / "missing" / "a.json").string()};
  const Answer failed = save({{"fileName", "a.json"}, {"data", {1}}});
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.error_text().rfind("写入文件失败：", 0), 0u) << failed.error_text();
}

}  // namespace
}  // namespace tarnvale

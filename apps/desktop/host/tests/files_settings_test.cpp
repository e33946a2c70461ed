/*
 * Exercises the reading and writing of named settings texts, which are kept as "<name>.json" in a
 * folder supplied by a callback. ProgramData plays that callback over a temporary folder and
 * counts its calls, so a test can tell whether the folder was asked for at all. The name is
 * checked first, then the folder is requested, then the file is touched, and a failure at one step
 * ends the call with that step's message.
 */
#include <gtest/gtest.h>

#include "commands/files/app_settings.h"
#include "files_test_helpers.h"

namespace tarnvale {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// The program data folder as start-up provides it: created on demand, counting each request.
struct ProgramData {
  fs::path folder;
  int requests = 0;
  FolderProvider provider() {
    // The callback keeps a pointer to this object, so the object must outlive it and stay where it
    // is.
    return [this]() -> Outcome<fs::path> {
      ++requests;
      fs::create_directories(folder);
      return folder;
    };
  }
};

TEST(AppSettings, MissingSettingsReadAsEmptyTextAndCreateTheFolder) {
  TempFolder root;
  ProgramData data{root / "data"};
  auto text = read_app_data(data.provider(), "doc-attrs");
  ASSERT_TRUE(text.ok()) << text.error();
  EXPECT_EQ(text.value(), "");
  EXPECT_TRUE(fs::is_directory(root / "data"));
}

TEST(AppSettings, WrittenTextReadsBackByteForByteWithoutAnythingAdded) {
  TempFolder root;
  ProgramData data{root / "data"};
  const std::string text = "{\"名称\":\"工艺\",\"x\":[1,2]}";
  ASSERT_TRUE(write_app_data(data.provider(), "doc-attrs", text).ok());
  EXPECT_EQ(testing::read_text(root / "data" / "doc-attrs.json"), text);
  auto read = read_app_data(data.provider(), "doc-attrs");
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.value(), text);
  ASSERT_TRUE(write_app_data(data.provider(), "doc-attrs", "").ok());
  // An empty file and a missing one read alike, so a caller cannot tell them apart.
  EXPECT_EQ(read_app_data(data.provider(), "doc-attrs").value(), "");
}

TEST(AppSettings, InvalidNamesAreRefusedBeforeTheFolderIsAskedFor) {
  TempFolder root;
  ProgramData data{root / "data"};
  // "x.json" is refused because the ending is added by the command and a dot is not allowed in a
  // name. The length 3 keeps the zero byte inside "a\0b".
  const std::string refused[] = {"", "a.b", "../x", "a/b", "a b", "设置", "é", std::string("a\0b", 3), "a\\b", "x.json"};
  for (const std::string& name : refused) {
    auto read = read_app_data(data.provider(), name);
    ASSERT_FALSE(read.ok()) << name;
    EXPECT_EQ(read.error(), "非法的设置文件名");
    auto written = write_app_data(data.provider(), name, "x");
    ASSERT_FALSE(written.ok()) << name;
    EXPECT_EQ(written.error(), "非法的设置文件名");
  }
  // Ten names, each read and written, make twenty calls without one request for the folder.
  EXPECT_EQ(data.requests, 0);
  EXPECT_FALSE(fs::exists(root / "data"));
  for (const char* name : {"A-z_09", "x", "doc-attrs"}) EXPECT_TRUE(is_valid_settings_name(name)) << name;
}

TEST(AppSettings, TheFoldersOwnFailureIsAnsweredUnchanged) {
  FolderProvider failing = [] { return Outcome<fs::path>::failure("创建程序数据目录失败：Permission denied"); };
  EXPECT_EQ(read_app_data(failing, "a").error(), "创建程序数据目录失败：Permission denied");
  EXPECT_EQ(write_app_data(failing, "a", "x").error(), "创建程序数据目录失败：Permission denied");
}

TEST(AppSettings, ContentThatIsNotUtf8FailsToRead) {
  TempFolder root;
  ProgramData data{root / "data"};
  fs::create_directories(root / "data");
  testing::write_text(root / "data" / "bad.json", "\xff\xfe{}");
  auto read = read_app_data(data.provider(), "bad");
  ASSERT_FALSE(read.ok());
  // Only the start of the message is compared; the reason after it is left open.
  EXPECT_EQ(read.error().rfind("读取设置失败：", 0), 0u);

  // A folder standing where the file belongs is a read failure, not missing settings that would
  // read as empty.
  fs::create_directories(root / "data" / "dir.json");
  auto folder_read = read_app_data(data.provider(), "dir");
  ASSERT_FALSE(folder_read.ok());
  EXPECT_EQ(folder_read.error().rfind("读取设置失败：", 0), 0u);
}

}  // namespace
}  // namespace tarnvale

// The file and settings commands as the dispatcher calls them: arguments taken out by name
// and type, one reply per call.
#include <gtest/gtest.h>

#include <unistd.h>

#include "commands/assets/asset_store.h"
#include "commands/converter/dwg_to_dxf.h"
#include "commands/files/document_files.h"
#include "commands/files/file_commands.h"
#include "commands/files/rename_file.h"
#include "files_test_helpers.h"
#include "support/call_recorder.h"

namespace tarnvale {
namespace {

namespace fs = std::filesystem;
using testing::Answer;
using testing::TempFolder;

class CommandsTest : public ::testing::Test {
 protected:
  CommandsTest() {
    FileCommandOptions options;
    options.program_data = [this]() -> Outcome<fs::path> {
      fs::create_directories(root_ / "data");
      return root_ / "data";
    };
    options.launch = [this](const std::vector<std::string>& argv) {
      launched_.push_back(argv);
      return Status();
    };
    options.handed_out = handed_out_;
    options.asset_folder = [this]() -> Outcome<fs::path> { return root_ / "appdata"; };
    for (const char* name : {"a.tv", "gone"}) handed_out_->add((root_ / name).string());
    add_file_commands(table_, std::move(options));
  }

  Answer call(const std::string& name, const Json& arguments) {
    const CommandBody* body = table_.find(name);
    EXPECT_NE(body, nullptr) << name;
    Answer answer;
    CallArguments args(name, arguments);
    CommandCall call{args, nullptr, "main", nullptr, testing::recording_reply(answer)};
    (*body)(call);
    EXPECT_EQ(answer.count, 1) << name;
    return answer;
  }

  TempFolder root_;
  std::shared_ptr<HandedOutPaths> handed_out_ = std::make_shared<HandedOutPaths>();
  CommandTable table_;
  std::vector<std::vector<std::string>> launched_;
};

TEST_F(CommandsTest, AllCommandsAreRegisteredByTheirExactNames) {
  for (const char* name : {"read_file_bytes", "write_file_bytes", "read_app_data", "write_app_data", "rename_file",
                           "show_in_folder", "open_website"}) {
    EXPECT_NE(table_.find(name), nullptr) << name;
  }
}

TEST_F(CommandsTest, BytesRoundTripThroughWriteAndRead) {
  const std::string path = (root_ / "a.tv").string();
  Answer written = call("write_file_bytes", {{"path", path}, {"data", {0, 1, 255}}, {"extra", true}});
  ASSERT_TRUE(written.ok) << written.value;
  EXPECT_TRUE(written.value.is_null());
  Answer read = call("read_file_bytes", {{"path", path}});
  ASSERT_TRUE(read.ok);
  ASSERT_TRUE(read.value.is_binary());
  EXPECT_EQ(read.value.get_binary(), (Bytes{0, 1, 255}));
}

// A picked drawing is read once and stored as it is read: the answer holds its bytes and the key the
// asset store keeps them under.
TEST_F(CommandsTest, AnImportedFileIsAnsweredWithItsBytesAndStoredUnderItsKey) {
  const fs::path path = root_ / "a.tv";
  testing::write_text(path, "abc");
  Answer imported = call("asset_import", {{"path", path.string()}});
  ASSERT_TRUE(imported.ok) << imported.value;
  EXPECT_EQ(imported.value["md5"], Json("900150983cd24fb0d6963f7d28e17f72"));
  ASSERT_TRUE(imported.value["data"].is_binary());
  EXPECT_EQ(imported.value["data"].get_binary(), (Bytes{'a', 'b', 'c'}));
  const FolderProvider store = [this]() -> Outcome<fs::path> { return root_ / "appdata"; };
  auto kept = asset_read(store, "900150983cd24fb0d6963f7d28e17f72");
  ASSERT_TRUE(kept.ok() && kept.value().has_value());
  EXPECT_EQ(*kept.value(), (Bytes{'a', 'b', 'c'}));
  Answer gone = call("asset_import", {{"path", (root_ / "gone").string()}});
  EXPECT_FALSE(gone.ok);
  EXPECT_EQ(gone.value.get<std::string>().rfind("读取文件失败：", 0), 0u) << gone.value;
}

// A drawing over the converter's bound, or a picture over the pictures' bound, is refused by its size
// (sparse files here) before a byte is read, so the page never holds it; a small one is read.
TEST_F(CommandsTest, APickedDrawingOrPictureIsJudgedByItsSizeBeforeItIsRead) {
  struct Case {
    const char* command;
    Json kind;
    std::size_t limit;
    std::string refusal;
  };
  const Case cases[] = {
      {"asset_import", nullptr, kDrawingSizeLimit, "图纸文件过大（超过 200 MB），请先在 CAD 里精简后再插入。"},
      {"read_file_bytes", "image", kPictureReadLimit, "读取文件失败：文件过大（超过 256 MB）"},
      {"read_file_bytes", nullptr, kDocumentReadLimit, "读取文件失败：文件过大（超过 1024 MB）"},
  };
  const fs::path path = root_ / "a.tv";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command + std::string(" ") + c.kind.dump());
    Json args = {{"path", path.string()}};
    if (!c.kind.is_null()) args["kind"] = c.kind;
    testing::write_text(path, "");
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(c.limit) + 1), 0);
    Answer refused = call(c.command, args);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.value, Json(c.refusal));
    testing::write_text(path, "small");
    Answer read = call(c.command, args);
    EXPECT_TRUE(read.ok) << read.value;
  }
  EXPECT_EQ(kDrawingSizeLimit, 200u << 20);
}

TEST_F(CommandsTest, AMistypedByteArrayIsRejectedBeforeAnyFileIsTouched) {
  const fs::path path = root_ / "a.tv";
  testing::write_text(path, "old");
  for (const Json& data : {Json{1, 256}, Json("abc"), Json{1.5}, Json{-1}, Json{nullptr}}) {
    const Json arguments{{"path", path.string()}, {"data", data}};
    CallArguments args("write_file_bytes", arguments);
    CommandCall call{args, nullptr, "main", nullptr, Reply([](bool, Json) { FAIL() << "the body answered"; })};
    EXPECT_THROW((*table_.find("write_file_bytes"))(call), ArgumentRejected) << data;
  }
  EXPECT_EQ(testing::read_text(path), "old");
}

TEST_F(CommandsTest, ErrorSentencesReachTheReplyUnchanged) {
  Answer settings = call("read_app_data", {{"name", "a.b"}});
  EXPECT_FALSE(settings.ok);
  EXPECT_EQ(settings.value, Json("非法的设置文件名"));
  Answer renamed = call("rename_file", {{"path", (root_ / "gone").string()}, {"newName", "x"}});
  EXPECT_EQ(renamed.value, Json("文件不存在或已被移动"));
  Answer website = call("open_website", {{"url", "ftp://x"}});
  EXPECT_EQ(website.value, Json("只支持 http / https 链接"));
  EXPECT_TRUE(launched_.empty());
}

TEST_F(CommandsTest, SettingsRenameAndOpenAnswerTheirValues) {
  ASSERT_TRUE(call("write_app_data", {{"name", "doc-attrs"}, {"text", "[]"}}).ok);
  EXPECT_EQ(call("read_app_data", {{"name", "doc-attrs"}}).value, Json("[]"));
  testing::write_text(root_ / "a.tv", "x");
  Answer renamed = call("rename_file", {{"path", (root_ / "a.tv").string()}, {"newName", " b.tv "}});
  EXPECT_EQ(renamed.value, Json((root_ / "b.tv").string()));
  ASSERT_TRUE(call("open_website", {{"url", "https://Help.tarnvale.invalid/a b"}}).ok);
  ASSERT_EQ(launched_.size(), 1u);
  EXPECT_EQ(launched_[0][1], "https://help.tarnvale.invalid/a%20b");
}

// A script in the page may name any path; only those the host handed out are read, written or renamed,
// and the refusal comes before the file is looked at.
TEST_F(CommandsTest, PathsTheHostNeverHandedOutAreRefusedWithoutTouchingThem) {
  const fs::path secret = root_ / ".ssh" / "id_ed25519";
  fs::create_directories(secret.parent_path());
  testing::write_text(secret, "PRIVATE KEY");
  const std::string refused = "这个路径不是在文件对话框中选择的，也不是随程序启动打开的，已拒绝访问";
  struct Case {
    const char* command;
    Json arguments;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"read_file_bytes", {{"path", secret.string()}}, "读取文件失败：" + refused},
      {"asset_import", {{"path", secret.string()}}, "读取文件失败：" + refused},
      {"write_file_bytes", {{"path", secret.string()}, {"data", {1}}}, "写入文件失败：" + refused},
      {"rename_file", {{"path", secret.string()}, {"newName", "x.tv"}}, "重命名失败：" + refused},
      // The same file by another spelling of a handed-out path's folder is still not that path.
      {"read_file_bytes", {{"path", (root_ / "a.tv/../.ssh/id_ed25519").string()}}, "读取文件失败：" + refused},
      {"write_file_bytes", {{"path", (root_ / ".profile").string()}, {"data", {1}}}, "写入文件失败：" + refused},
  };
  for (const Case& c : cases) {
    Answer answer = call(c.command, c.arguments);
    EXPECT_FALSE(answer.ok) << c.command;
    EXPECT_EQ(answer.value, Json(c.error)) << c.command;
  }
  EXPECT_EQ(testing::read_text(secret), "PRIVATE KEY");
  EXPECT_FALSE(fs::exists(root_ / ".profile"));
  EXPECT_FALSE(fs::exists(root_ / ".ssh" / "x.tv"));

  // Spelled another way, a handed-out path is still the same path.
  EXPECT_TRUE(call("write_file_bytes", {{"path", (root_ / ".ssh/../a.tv").string()}, {"data", {5}}}).ok);
  EXPECT_EQ(testing::read_text(root_ / "a.tv"), "\x05");
}

// A renamed document may be used under its new name; a file renamed to something that is no document
// ("profile") may not, so that a handed-out file cannot be turned into one the shell would run. A new
// name starting with "." (".bash_profile", a start-up file) is refused outright.
TEST_F(CommandsTest, ARenamedDocumentIsHandedOutUnderItsNewNameAndOnlyADocument) {
  testing::write_text(root_ / "a.tv", "x");
  const std::string renamed = call("rename_file", {{"path", (root_ / "a.tv").string()}, {"newName", "b.tv"}}).value;
  EXPECT_TRUE(call("read_file_bytes", {{"path", renamed}}).ok);
  EXPECT_TRUE(call("write_file_bytes", {{"path", renamed}, {"data", Json::array({'e', 'c', 'h', 'o'})}}).ok);
  Answer hidden = call("rename_file", {{"path", renamed}, {"newName", ".bash_profile"}});
  EXPECT_FALSE(hidden.ok);
  EXPECT_EQ(hidden.value, Json(kRefusedLeadingDotMessage));
  EXPECT_FALSE(fs::exists(root_ / ".bash_profile"));
  Answer profile = call("rename_file", {{"path", renamed}, {"newName", "profile"}});
  ASSERT_TRUE(profile.ok) << profile.value;
  EXPECT_FALSE(call("write_file_bytes", {{"path", profile.value}, {"data", {1}}}).ok);
  EXPECT_EQ(testing::read_text(root_ / "profile"), "echo");
}

TEST(FileCommandsDefaults, WithoutAProgramDataFolderSettingsAreRefused) {
  CommandTable table;
  add_file_commands(table);
  Answer answer;
  const Json arguments{{"name", "recent"}};
  CallArguments args("read_app_data", arguments);
  CommandCall call{args, nullptr, "main", nullptr, testing::recording_reply(answer)};
  (*table.find("read_app_data"))(call);
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.value, Json("找不到程序数据目录"));
}

}  // namespace
}  // namespace tarnvale

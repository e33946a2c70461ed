#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "commands/files/document_files.h"
#include "files_test_helpers.h"
#include "support/child_process.h"

namespace tarnvale {
namespace {

using testing::TempFolder;

using testing::bytes_of;

TEST(DocumentFiles, WriteThenReadGivesTheSameBytesIncludingEmpty) {
  TempFolder folder;
  for (const std::string& content : {std::string("\x00\x01\xff tv", 6), std::string()}) {
    const auto path = (folder / "a.tv").string();
    ASSERT_TRUE(write_file_bytes(path, bytes_of(content)).ok());
    auto read = read_file_bytes(path);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value(), bytes_of(content));
  }
  EXPECT_EQ(testing::names_in(folder.path()), std::vector<std::string>{"a.tv"});
}

TEST(DocumentFiles, ReadFailuresCarryTheSentenceAndTheCause) {
  TempFolder folder;
  auto missing = read_file_bytes((folder / "missing.tv").string());
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().rfind("读取文件失败：", 0), 0u);
  EXPECT_NE(missing.error().find("No such file"), std::string::npos);

  auto folder_read = read_file_bytes(folder.path().string());
  ASSERT_FALSE(folder_read.ok());
  EXPECT_EQ(folder_read.error().rfind("读取文件失败：", 0), 0u);

  ::mkfifo((folder / "fifo").c_str(), 0600);
  for (const std::string& special : {std::string("/dev/zero"), (folder / "fifo").string()}) {
    auto read = read_file_bytes(special);
    ASSERT_FALSE(read.ok()) << special;
    EXPECT_EQ(read.error(), "读取文件失败：目标不是普通文件") << special;
  }

  auto nul = read_file_bytes((folder / "a.tv").string() + std::string(1, '\0') + "x");
  ASSERT_FALSE(nul.ok());
  EXPECT_EQ(nul.error().rfind("读取文件失败：", 0), 0u);
}

TEST(DocumentFiles, AFileLargerThanTheReadLimitIsRefusedByItsSizeBeforeReading) {
  TempFolder folder;
  // Sparse: the size is what a hostile file would claim, without a gibibyte on disk.
  const auto huge = folder / "huge.tv";
  testing::write_text(huge, "");
  ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(kDocumentReadLimit) + 1), 0);
  auto refused = read_file_bytes(huge.string());
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "读取文件失败：文件过大（超过 1024 MB）");

  const auto small = folder / "small.tv";
  testing::write_text(small, std::string(3 << 20, 'x'));
  EXPECT_TRUE(read_file_bytes(small.string(), 3 << 20).ok()) << "a file of exactly the limit is read";
  auto over = read_file_bytes(small.string(), (3 << 20) - 1);
  ASSERT_FALSE(over.ok());
  EXPECT_EQ(over.error(), "读取文件失败：文件过大（超过 2 MB）");
}

TEST(DocumentFiles, OverwriteKeepsTheFileModeAndFollowsASymbolicLink) {
  TempFolder folder;
  const auto real = folder / "real.tv";
  testing::write_text(real, "old");
  ::chmod(real.c_str(), 0640);
  std::filesystem::create_symlink(real, folder / "link.tv");

  ASSERT_TRUE(write_file_bytes((folder / "link.tv").string(), bytes_of("new")).ok());
  EXPECT_EQ(testing::read_text(real), "new");
  EXPECT_EQ(testing::mode_of(real), 0640u);
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.tv"));
  EXPECT_EQ(testing::names_in(folder.path()), (std::vector<std::string>{"link.tv", "real.tv"}));
}

TEST(DocumentFiles, WriteIntoAMissingFolderFailsAndCreatesNothing) {
  TempFolder folder;
  auto written = write_file_bytes((folder / "no" / "a.tv").string(), bytes_of("x"));
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error().rfind("写入文件失败：", 0), 0u);
  EXPECT_TRUE(testing::names_in(folder.path()).empty());
}

TEST(DocumentFiles, WriteOverAFolderIsRefused) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "dir.tv");
  auto written = write_file_bytes((folder / "dir.tv").string(), bytes_of("x"));
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error().rfind("写入文件失败：", 0), 0u);
  EXPECT_TRUE(std::filesystem::is_directory(folder / "dir.tv"));
}

// A write that the system stops half-way (here: the file-size limit) must leave the old document whole.
TEST(DocumentFiles, AWriteThatFailsHalfWayKeepsTheOldFile) {
  TempFolder folder;
  const auto path = folder / "doc.tv";
  const std::string old_content(10000, 'o');
  testing::write_text(path, old_content);

  const int code = testing::exit_code_of_child(testing::file_size_limit(4096), [&] {
    auto written = write_file_bytes(path.string(), Bytes(100000, 'n'));
    return !written.ok() && written.error().rfind("写入文件失败：", 0) == 0;
  });
  EXPECT_EQ(code, 0) << "the failed write did not answer 写入文件失败：…";
  EXPECT_EQ(testing::read_text(path), old_content);
  EXPECT_EQ(testing::names_in(folder.path()), std::vector<std::string>{"doc.tv"});
}

// Renaming over a file needs only the folder's permission; a read-only document must still be refused.
TEST(DocumentFiles, AFileTheUserMayNotWriteIsNotReplaced) {
  TempFolder folder;
  const auto path = folder / "readonly.tv";
  testing::write_text(path, "keep");
  ::chmod(path.c_str(), 0444);
  ::chmod(folder.path().c_str(), 0777);
  const int code = testing::exit_code_of_child(testing::act_as_ordinary_user, [&] {
    auto written = write_file_bytes(path.string(), bytes_of("new"));
    return !written.ok() && written.error().rfind("写入文件失败：Permission denied", 0) == 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(testing::read_text(path), "keep");
  EXPECT_EQ(testing::names_in(folder.path()), std::vector<std::string>{"readonly.tv"});
}

TEST(DocumentFiles, AWritableFileInAFolderTheUserMayNotWriteIsSavedInPlace) {
  TempFolder folder;
  const auto path = folder / "shared.tv";
  testing::write_text(path, "old");
  ::chmod(path.c_str(), 0666);
  ::chmod(folder.path().c_str(), 0755);
  // The old content waits in the application data while the file is rewritten.
  TempFolder data_home;
  ::chmod(data_home.path().c_str(), 0777);
  // The folder must not be writable for the child, or the test shows nothing.
  const auto ordinary_user_without_folder_rights = [&] {
    return ::setenv("XDG_DATA_HOME", data_home.path().c_str(), 1) == 0 && testing::act_as_ordinary_user() &&
           ::access(folder.path().c_str(), W_OK) != 0;
  };
  const int code = testing::exit_code_of_child(ordinary_user_without_folder_rights,
                                               [&] { return write_file_bytes(path.string(), bytes_of("new")).ok(); });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(testing::read_text(path), "new");
}

}  // namespace
}  // namespace tarnvale

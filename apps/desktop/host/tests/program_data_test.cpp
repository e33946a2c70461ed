/*
 * Checks how the folder for the program's data is chosen and how the version file is written. The
 * choice starts from a location made of the program's path, the config home and an identifier:
 * "data" beside the program comes first, and the config folder is used when the program's folder
 * can't be written. The result converts to true when it has a folder and otherwise carries an
 * error sentence. The tests work on real folders in a temporary place, so what was created, and
 * what was not, can be looked up on disk.
 */
#include "core/program_data.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace tarnvale {
namespace {

using testing::TempFolder;

// Only puts paths together and creates nothing; whether the program's folder exists is left to
// each test, as that decides which way the choice goes.
ProgramLocation location_in(const TempFolder& folder, const std::string& program_folder) {
  ProgramLocation location;
  location.program_file = folder.path() / program_folder / "tarnvale";
  location.config_home = folder.path() / "config";
  location.identifier = "org.example.test";
  return location;
}

TEST(ProgramDataDir, IsDataBesideTheProgramWhenThatFolderCanBeWritten) {
  TempFolder folder;
  std::filesystem::create_directories(folder.path() / "bin");
  const auto result = program_data_dir(location_in(folder, "bin"));
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(*result.folder, folder.path() / "bin" / "data");
  EXPECT_TRUE(std::filesystem::is_directory(*result.folder));
  // The fallback must leave no trace when it isn't needed.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "config"));
}

TEST(ProgramDataDir, FallsBackToTheConfigFolderWhenTheProgramFolderIsNotWritable) {
  TempFolder folder;
  // A program folder that cannot be written: one that does not exist always works; a read-only one
  // only where permissions bind (not as root).
  std::vector<std::string> unwritable = {"no-such-folder"};
  if (::geteuid() != 0) {
    std::filesystem::create_directories(folder.path() / "readonly");
    std::filesystem::permissions(folder.path() / "readonly", std::filesystem::perms::owner_read |
                                                                 std::filesystem::perms::owner_exec);
    unwritable.push_back("readonly");
  }
  for (const auto& program_folder : unwritable) {
    const auto result = program_data_dir(location_in(folder, program_folder));
    ASSERT_TRUE(result) << program_folder << ": " << result.error;
    EXPECT_EQ(*result.folder, folder.path() / "config" / "org.example.test" / "data") << program_folder;
    // The attempt beside the program must not leave a half-made folder there before the fallback
    // is taken.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / program_folder / "data")) << program_folder;
  }
}

TEST(ProgramDataDir, ReportsAMissingProgramPathOrParent) {
  ProgramLocation no_program;
  no_program.program_file_error = "No such file or directory";
  auto result = program_data_dir(no_program);
  EXPECT_FALSE(result);
  EXPECT_EQ(result.error, "找不到程序目录：No such file or directory");

  ProgramLocation no_parent;
  // A bare file name has no folder part, so there is nothing to put "data" beside, and no system
  // message to add to the sentence.
  no_parent.program_file = "tarnvale";
  result = program_data_dir(no_parent);
  EXPECT_FALSE(result);
  EXPECT_EQ(result.error, "找不到程序目录");
}

TEST(ProgramDataDir, ReportsAFolderThatCannotBeCreated) {
  TempFolder folder;
  // A file already has the name "data", so the folder can't be made although "bin" itself is
  // writable. This is reported as an error and doesn't lead to the config folder.
  folder.write("bin/data", "a file where the folder should be");
  const auto result = program_data_dir(location_in(folder, "bin"));
  EXPECT_FALSE(result);
  EXPECT_TRUE(result.error.starts_with("创建设置目录失败：")) << result.error;
}

TEST(VersionFile, HoldsExactlyTheVersionWithNoLineEndReplacingOlderContent) {
  TempFolder folder;
  // The old text is longer than the new one and ends in a line break, so a write that didn't cut
  // the file short would leave a tail.
  folder.write("app-version.txt", "0.1.9-an-older-and-longer-version\r\n");
  ASSERT_TRUE(write_version_file(folder.path(), "0.1.26"));
  EXPECT_EQ(TempFolder::read(folder.path() / "app-version.txt"), "0.1.26");
  // The parent folder is not created for the caller; a missing one makes the write fail.
  EXPECT_FALSE(write_version_file(folder.path() / "missing", "0.1.26"));
}

}  // namespace
}  // namespace tarnvale

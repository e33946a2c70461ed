// The user's own folders and key file: closed again when they were left open to others, refused with
// a sentence when someone else owns them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "commands/assets/application_data_folder.h"
#include "commands/assets/local_secret.h"
#include "core/private_entry.h"
#include "core/runtime_folder.h"
#include "files_test_helpers.h"

namespace tarnvale {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// chown takes the number whether or not an account has it; it only has to differ from the user
// running the test.
constexpr uid_t kNobody = 65534;

// Only root can give a file to someone else; elsewhere the refusal cases are skipped.
bool give_away(const fs::path& path) { return ::geteuid() == 0 && ::chown(path.c_str(), kNobody, kNobody) == 0; }

TEST(PrivateModes, ExistingFoldersOfTheUserAreMade0700) {
  TempFolder root;
  const fs::path data = root / "data";
  const fs::path tmp = data / "tmp";
  fs::create_directories(tmp);
  // The mode is set after the folders are made because the umask would otherwise decide what they
  // start with.
  for (const fs::path& folder : {data, tmp}) ::chmod(folder.c_str(), 0755);
  ASSERT_TRUE(create_private_folders(tmp).ok());
  EXPECT_EQ(testing::mode_of(tmp), 0700u);

  auto resolved = application_data_folder((root / "xdg").c_str(), nullptr, "data");
  ASSERT_TRUE(resolved.ok());
  // Does nothing if the call above already made the folder, so the chmod that follows has a folder
  // to open up either way.
  fs::create_directories(root / "xdg" / "data");
  ::chmod((root / "xdg" / "data").c_str(), 0777);
  // The second call meets a folder that exists with mode 0777 and has to close it, not just accept
  // it.
  ASSERT_TRUE(application_data_folder((root / "xdg").c_str(), nullptr, "data").ok());
  EXPECT_EQ(testing::mode_of(root / "xdg" / "data"), 0700u);
}

TEST(PrivateModes, AnotherUsersFolderIsRefusedAndLeftAsItIs) {
  TempFolder root;
  const fs::path folder = root / "theirs";
  fs::create_directory(folder);
  ::chmod(folder.c_str(), 0755);
  if (!give_away(folder)) GTEST_SKIP() << "needs root to make a folder of another user";
  const std::string sentence = folder.string() + " 属于另一个用户，为安全起见不使用它";
  EXPECT_EQ(create_private_folders(folder).error(), sentence);
  // The first argument and the name "theirs" lead to the same folder, so the same sentence comes
  // back behind this function's own opening words.
  auto resolved = application_data_folder(root.path().c_str(), nullptr, "theirs");
  EXPECT_EQ(resolved.error(), "创建用户数据目录失败：" + sentence);
  // Root could have changed the mode, so 0755 shows that the refusal comes before any repair.
  EXPECT_EQ(testing::mode_of(folder), 0755u);
}

TEST(PrivateModes, TheRuntimeFallbackOfTheUserIsClosedAgain) {
  TempFolder root;
  // The name has to match the one the fallback builds from the user id, or the call would make a
  // fresh folder and prove nothing.
  const fs::path folder = root / ("tarnvale-" + std::to_string(::getuid()));
  fs::create_directory(folder);
  ::chmod(folder.c_str(), 0755);
  std::string error;
  EXPECT_EQ(private_runtime_folder(nullptr, root.path().string(), ::getuid(), error), folder.string()) << error;
  EXPECT_EQ(testing::mode_of(folder), 0700u);
}

TEST(PrivateModes, AKeyFileOpenToOthersIsMade0600AndStillAnswered) {
  TempFolder root;
  const fs::path key = root / "quon-package.key";
  const std::string stored(44, 'k');
  testing::write_text(key, stored);
  ::chmod(key.c_str(), 0644);
  FolderProvider folder = [&]() -> Outcome<fs::path> { return root.path(); };
  auto answered = local_secret(folder);
  ASSERT_TRUE(answered.ok()) << answered.error();
  // The stored text has to come back unchanged: closing the file must not lead to a new key in its
  // place.
  EXPECT_EQ(answered.value(), stored);
  EXPECT_EQ(testing::mode_of(key), 0600u);
}

TEST(PrivateModes, AnotherUsersKeyFileIsNeitherUsedNorReplaced) {
  TempFolder root;
  const fs::path key = root / "quon-package.key";
  const std::string stored(44, 'k');
  testing::write_text(key, stored);
  ::chmod(key.c_str(), 0644);
  // From here on the test runs as root, who can read and replace any file, so the refusal has to
  // come from a check of the owner and not from a failed open.
  if (!give_away(key)) GTEST_SKIP() << "needs root to make a file of another user";
  FolderProvider folder = [&]() -> Outcome<fs::path> { return root.path(); };
  EXPECT_EQ(local_secret(folder).error(), key.string() + " 属于另一个用户，为安全起见不使用它");
  EXPECT_EQ(testing::read_text(key), stored);
  EXPECT_EQ(testing::mode_of(key), 0644u);
}

TEST(PrivateModes, MakePrivateFollowsALinkToTheUsersFile) {
  TempFolder root;
  testing::write_text(root / "real", "x");
  ::chmod((root / "real").c_str(), 0666);
  fs::create_symlink(root / "real", root / "link");
  // No value means success. The link is followed, so it is the mode of the file behind it that
  // changes.
  EXPECT_EQ(make_private(root / "link", 0600, ::getuid()), std::nullopt);
  EXPECT_EQ(testing::mode_of(root / "real"), 0600u);
  // A path with nothing behind it is reported as a problem, not passed over.
  EXPECT_NE(make_private(root / "missing", 0600, ::getuid()), std::nullopt);
}

}  // namespace
}  // namespace tarnvale

// The paths the file commands accept: kept across starts in their own file, compared in one form, the
// newest ones kept, the store itself never among them.
#include "commands/files/handed_out_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "files_test_helpers.h"

namespace tarnvale {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// The inner scope ends the first object before the second reads the same store, which stands for a
// restart. Passing false to add keeps a path for the current run only.
TEST(HandedOutPaths, LastingPathsOutliveARestartAndPathsOfOneRunDoNot) {
  TempFolder folder;
  const fs::path store = folder / HandedOutPaths::kStoreName;
  {
    HandedOutPaths first(store);
    first.add((folder / "chosen.tv").string());
    first.add((folder / "preset.tv").string(), false);
    EXPECT_TRUE(first.contains((folder / "preset.tv").string()));
  }
  struct stat st {};
  ASSERT_EQ(::stat(store.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  HandedOutPaths second(store);
  EXPECT_TRUE(second.contains((folder / "chosen.tv").string()));
  EXPECT_FALSE(second.contains((folder / "preset.tv").string()));
  EXPECT_FALSE(second.contains(store.string())) << "the store is no path the page may write";
  // Even an explicit add must not let the store in, or a page could rewrite the list of paths it
  // is allowed to use.
  second.add(store.string());
  EXPECT_FALSE(second.contains(store.string()));
}

TEST(HandedOutPaths, OnePathInAnySpellingAndNothingElse) {
  HandedOutPaths paths;
  paths.add("/home/u/工艺/a.tv");
  // find answers with the tidied form: "./" and the doubled slash go, and "x/.." cancels out. The
  // comparison is on whole paths and minds letter case, so the neighbours below do not match.
  EXPECT_EQ(paths.find("/home/u/./工艺//x/../a.tv"), std::optional<std::string>("/home/u/工艺/a.tv"));
  for (const char* other : {"/home/u/工艺/A.tv", "/home/u/工艺", "/home/u/工艺/a.tv.bak", "", "/home/u/.ssh/id_ed25519"}) {
    EXPECT_FALSE(paths.contains(other)) << other;
  }
  // System calls stop at the zero byte and would open the accepted file, so the full string has to
  // be compared.
  EXPECT_FALSE(paths.contains(std::string("/home/u/工艺/a.tv") + std::string(1, '\0') + "x"));
}

TEST(HandedOutPaths, TheNewestAreKeptAndAPathHandedOutAgainIsNew) {
  EXPECT_EQ(HandedOutPaths::kLastingLimit, 1000u);
  TempFolder folder;
  const fs::path store = folder / HandedOutPaths::kStoreName;
  {
    HandedOutPaths paths(store, 4);
    // Five paths against a limit of 4: "/d/0.tv" drops out and 1, 2, 3, 4 remain. Adding 1 again
    // gives 2, 3, 4, 1, and the next new path pushes out 2.
    for (int i = 0; i <= 4; ++i) paths.add("/d/" + std::to_string(i) + ".tv");
    paths.add("/d/1.tv");  // again: now the newest, so "/d/2.tv" is the one that goes next
    paths.add("/d/next.tv");
  }
  HandedOutPaths again(store, 4);
  EXPECT_FALSE(again.contains("/d/0.tv"));
  EXPECT_TRUE(again.contains("/d/1.tv"));
  EXPECT_FALSE(again.contains("/d/2.tv"));
  EXPECT_TRUE(again.contains("/d/3.tv"));
  EXPECT_TRUE(again.contains("/d/next.tv"));
}

TEST(HandedOutPaths, AnUnreadableStoreStartsEmpty) {
  TempFolder folder;
  const fs::path store = folder / HandedOutPaths::kStoreName;
  testing::write_text(store, "{not a list");
  HandedOutPaths paths(store);
  EXPECT_FALSE(paths.contains("/d/a.tv"));
  paths.add("/d/a.tv");
  // The first object is still alive here, so add must have replaced the broken store on disk
  // before it returned.
  EXPECT_TRUE(HandedOutPaths(store).contains("/d/a.tv"));
}

}  // namespace
}  // namespace tarnvale

/*
 * Checks which runtime folder is used: an absolute XDG value as given, otherwise a folder named
 * after the user id under a base folder. That fallback must be a real folder of the user with mode
 * 0700, and it is created when missing. A refusal is an empty path with a sentence in the error
 * argument, so callers have to test for the empty string.
 */
#include "core/runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace tarnvale {
namespace {

using testing::TempFolder;

TEST(RuntimeFolder, UsesAnAbsoluteXdgRuntimeDirAsItIs) {
  std::string error;
  EXPECT_EQ(private_runtime_folder("/run/user/1000", "/unused", ::getuid(), error), "/run/user/1000");
  TempFolder root;
  // A relative value is ignored, as the XDG rules say.
  EXPECT_EQ(private_runtime_folder("relative", root.path().string(), ::getuid(), error),
            root.path().string() + "/tarnvale-" + std::to_string(::getuid()));
}

TEST(RuntimeFolder, CreatesAPrivateFallbackFolder) {
  TempFolder root;
  std::string error;
  const std::string folder = private_runtime_folder(nullptr, root.path().string(), ::getuid(), error);
  ASSERT_FALSE(folder.empty()) << error;
  struct stat info {};
  // lstat doesn't follow links, so a link to a folder would fail the check below instead of
  // passing for one.
  ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // The second call finds the folder from the first and has to accept it, as happens whenever the
  // program starts again.
  EXPECT_EQ(private_runtime_folder(nullptr, root.path().string(), ::getuid(), error), folder) << "again";
}

TEST(RuntimeFolder, RefusesAFallbackThatOthersCouldUse) {
  const std::string name = "tarnvale-" + std::to_string(::getuid());
  struct Case {
    const char* what;
    void (*prepare)(const std::filesystem::path& folder);
  };
  const std::vector<Case> cases = {
      {"a link to a private folder", [](const std::filesystem::path& f) {
         // The folder behind the link belongs to the user and is closed with 0700, so the link
         // itself is the only ground left for refusing.
         std::filesystem::create_directory(f.string() + "-real");
         ::chmod((f.string() + "-real").c_str(), 0700);
         std::filesystem::create_directory_symlink(f.string() + "-real", f);
       }},
      {"a file", [](const std::filesystem::path& f) { std::ofstream(f) << "x"; }},
  };
  for (const auto& c : cases) {
    TempFolder root;
    c.prepare(root.path() / name);
    std::string error;
    EXPECT_EQ(private_runtime_folder(nullptr, root.path().string(), ::getuid(), error), "") << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  // Someone else's folder (only root can make one to try this).
  if (::geteuid() == 0) {
    TempFolder root;
    // The id passed below is 0, hence this name. The mode is already 0700, so only the owner can
    // be the cause of the refusal.
    const auto folder = root.path() / "tarnvale-0";
    std::filesystem::create_directory(folder);
    ::chmod(folder.c_str(), 0700);
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    std::string error;
    EXPECT_EQ(private_runtime_folder(nullptr, root.path().string(), 0, error), "");
  }
}

}  // namespace
}  // namespace tarnvale

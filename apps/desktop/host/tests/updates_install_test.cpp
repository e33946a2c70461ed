// Installing a checked package: the new files replace the installation in one swap, the settings
// folder comes along, and a package that cannot be installed leaves the installation as it was.
#include "commands/updates/package_install.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/child_process.h"
#include "support/installation_fixture.h"

namespace tarnvale {
namespace {

using testing::Installation;
using testing::TempFolder;

TEST(UpdateInstall, SwapsInTheNewFilesAndKeepsTheSettings) {
  Installation install;
  const Status installed = install_update_package(Installation::package("0.1.27"), install.layout(), "0.1.27");
  ASSERT_TRUE(installed.ok()) << installed.error();
  const testing::Tree expected = {{"tarnvale", "new program"},         {"plintor", "new converter"},
                                  {"version.txt", "0.1.27\n"},          {"lib", "<dir>"},
                                  {"lib/helper.txt", "helper"},         {"data", "<dir>"},
                                  {"data/ui-settings.json", "{\"kept\":true}"}};
  EXPECT_EQ(testing::snapshot(install.folder), expected);
  EXPECT_EQ(install.neighbours(), std::vector<std::string>{"tarnvale"});  // staging and old files are gone
  struct stat program {};
  ASSERT_EQ(::stat((install.folder / "tarnvale").c_str(), &program), 0);
  EXPECT_EQ(program.st_mode & 0777, 0755u);
}

TEST(UpdateInstall, RefusesPackagesThatCannotBeInstalledAndChangesNothing) {
  using testing::zip_of;
  const Bytes good = Installation::package("0.1.27");
  Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  struct Case {
    const char* name;
    Bytes package;
    std::string cause;
  };
  const std::vector<Case> cases = {
      {"not a zip", Bytes{'n', 'o', 'p', 'e'}, "更新包不是 zip 文件"},
      {"half a zip", cut, "更新包不是 zip 文件"},
      {"climbs out", zip_of({{"tarnvale", "p"}, {"version.txt", "0.1.27"}, {"../evil", "x"}}),
       "更新包含有不允许的条目“../evil”"},
      {"absolute", zip_of({{"tarnvale", "p"}, {"/etc/evil", "x"}}), "更新包含有不允许的条目“/etc/evil”"},
      {"inner climb", zip_of({{"lib/../../evil", "x"}}), "更新包含有不允许的条目“lib/../../evil”"},
      {"replaces settings", zip_of({{"tarnvale", "p"}, {"version.txt", "0.1.27"}, {"data/ui-settings.json", "{}"}}),
       "更新包含有不允许的条目“data/ui-settings.json”"},
      {"no program", zip_of({{"version.txt", "0.1.27"}}), "更新包中没有程序文件“tarnvale”"},
      {"no version file", zip_of({{"tarnvale", "p"}}), "更新包中没有“version.txt”"},
      {"older inside", Installation::package("0.1.20"), "更新包的版本“0.1.20”与更新清单的版本“0.1.27”不符"},
  };
  for (const Case& c : cases) {
    Installation install;
    const testing::Tree before = testing::snapshot(install.folder);
    const Status installed = install_update_package(c.package, install.layout(), "0.1.27");
    EXPECT_FALSE(installed.ok()) << c.name;
    EXPECT_EQ(installed.error(), c.cause) << c.name;
    EXPECT_EQ(testing::snapshot(install.folder), before) << c.name;
    EXPECT_EQ(install.neighbours(), std::vector<std::string>{"tarnvale"}) << c.name;
  }
}

TEST(UpdateInstall, AFolderThatCannotBeWrittenBesideTheInstallationIsReported) {
  Installation install;
  const testing::Tree before = testing::snapshot(install.folder);
  namespace fs = std::filesystem;
  // Readable and searchable by everyone, writable by no one; root acts as an ordinary user for the call.
  const auto read_only = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                         fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(install.parent.path(), read_only);
  const std::string expected = "无法在 " + install.parent.path().string() + " 中准备安装（Permission denied）";
  const int outcome = testing::exit_code_of_child(testing::act_as_ordinary_user, [&] {
    const Status installed = install_update_package(Installation::package("0.1.27"), install.layout(), "0.1.27");
    return !installed.ok() && installed.error() == expected;
  });
  fs::permissions(install.parent.path(), fs::perms::owner_all);
  EXPECT_EQ(outcome, 0);
  EXPECT_EQ(testing::snapshot(install.folder), before);
}

}  // namespace
}  // namespace tarnvale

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
  // The whole tree is compared, so a file left over from the old installation fails the test just
  // as a missing new one does. Folders appear in the snapshot with "<dir>" in place of content.
  const testing::Tree expected = {{"tarnvale", "new program"},         {"plintor", "new converter"},
                                  {"version.txt", "0.1.27\n"},          {"lib", "<dir>"},
                                  {"lib/helper.txt", "helper"},         {"data", "<dir>"},
                                  {"data/ui-settings.json", "{\"kept\":true}"}};
  EXPECT_EQ(testing::snapshot(install.folder), expected);
  EXPECT_EQ(install.neighbours(), std::vector<std::string>{"tarnvale"});  // staging and old files are gone
  struct stat program {};
  ASSERT_EQ(::stat((install.folder / "tarnvale").c_str(), &program), 0);
  // The mask drops the file type bits that st_mode also holds, leaving the permissions: the
  // program has to come out of the package executable.
  EXPECT_EQ(program.st_mode & 0777, 0755u);
}

TEST(UpdateInstall, RefusesPackagesThatCannotBeInstalledAndChangesNothing) {
  using testing::zip_of;
  const Bytes good = Installation::package("0.1.27");
  // A zip archive is found through the record at its very end, so the first half alone no longer
  // counts as one and gets the same message as the four bytes of "nope".
  Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  struct Case {
    const char* name;
    Bytes package;
    std::string cause;
  };
  // Each package has one fault that has to be named exactly. "absolute" also lacks version.txt,
  // and "inner climb" lacks both that and the program, yet the message expected is the one about
  // the entry: names are judged before missing files are reported.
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
    // A new installation for each case keeps the damage of one failing case out of the next.
    Installation install;
    const testing::Tree before = testing::snapshot(install.folder);
    const Status installed = install_update_package(c.package, install.layout(), "0.1.27");
    EXPECT_FALSE(installed.ok()) << c.name;
    EXPECT_EQ(installed.error(), c.cause) << c.name;
    EXPECT_EQ(testing::snapshot(install.folder), before) << c.name;
    // The snapshot sees only the inside of the installation folder; a staging folder left beside
    // it would show up here.
    EXPECT_EQ(install.neighbours(), std::vector<std::string>{"tarnvale"}) << c.name;
  }
}

// Packages of common zip tools and of a release process that names its versions "v0.1.27".
TEST(UpdateInstall, TakesEntriesWithoutAFileTypeAndAVersionWithItsV) {
  struct Case {
    const char* name;
    Bytes package;
    std::string manifest_version;
  };
  // The calls nest, so the modes are changed from the inside out: the program, version.txt, then
  // the "lib/" folder. 0755 and 0644 hold permission bits alone, where a regular file would
  // normally carry 0100755.
  const Bytes plain_modes = testing::with_unix_mode(
      testing::with_unix_mode(testing::with_unix_mode(Installation::package("0.1.27"), "tarnvale", 0755), "version.txt", 0644),
      "lib/", 0755);
  // A leading v is ignored on either side of the comparison, so "v0.1.27" in the manifest matches
  // "0.1.27" in the package and the other way round.
  const std::vector<Case> cases = {
      {"permission bits only", plain_modes, "0.1.27"},
      {"manifest with v", Installation::package("0.1.27"), "v0.1.27"},
      {"version file with v", Installation::package("v0.1.27"), "0.1.27"},
  };
  for (const Case& c : cases) {
    Installation install;
    const Status installed = install_update_package(c.package, install.layout(), c.manifest_version);
    // ASSERT ends the whole test at the first refusal, since the checks below need the installed
    // files.
    ASSERT_TRUE(installed.ok()) << c.name << ": " << installed.error();
    EXPECT_EQ(TempFolder::read(install.folder / "tarnvale"), "new program") << c.name;
    struct stat program {};
    ASSERT_EQ(::stat((install.folder / "tarnvale").c_str(), &program), 0) << c.name;
    EXPECT_TRUE(S_ISREG(program.st_mode)) << c.name;
    EXPECT_EQ(program.st_mode & 0777, 0755u) << c.name;
    // Without type bits, the slash at the end of the entry's name is what still marks it as a
    // folder.
    EXPECT_TRUE(std::filesystem::is_directory(install.folder / "lib")) << c.name;
  }
}

TEST(UpdateInstall, RefusesLinksPipesAndDevicesAndAnotherBuildOfTheVersion) {
  struct Case {
    const char* name;
    Bytes package;
    std::string cause;
  };
  const Bytes good = Installation::package("0.1.27");
  // The leading octal digits give the type: 0120000 is a symbolic link, 0010000 a pipe and 0020000
  // a character device, each with ordinary permissions added. Only the mode of "plintor" differs
  // from the good package. The last case shows that a build suffix counts: 0.1.27+other is not
  // 0.1.27.
  const std::vector<Case> cases = {
      {"link", testing::with_unix_mode(good, "plintor", 0120777), "更新包含有不允许的条目“plintor”（既非文件也非文件夹）"},
      {"pipe", testing::with_unix_mode(good, "plintor", 0010644), "更新包含有不允许的条目“plintor”（既非文件也非文件夹）"},
      {"device", testing::with_unix_mode(good, "plintor", 0020644), "更新包含有不允许的条目“plintor”（既非文件也非文件夹）"},
      {"other build", Installation::package("0.1.27+other"), "更新包的版本“0.1.27+other”与更新清单的版本“0.1.27”不符"},
  };
  for (const Case& c : cases) {
    Installation install;
    const testing::Tree before = testing::snapshot(install.folder);
    const Status installed = install_update_package(c.package, install.layout(), "0.1.27");
    // A package that is wrongly accepted yields the word "installed", so the mismatch is readable
    // and no error text is asked of a successful status.
    EXPECT_EQ(installed.ok() ? std::string("installed") : installed.error(), c.cause) << c.name;
    EXPECT_EQ(testing::snapshot(install.folder), before) << c.name;
  }
}

// An entry whose directory record understates its size is refused as soon as it passes that size: in a
// child whose files may not grow past 1 MiB, 64 MiB of real content would end in a write failure.
TEST(UpdateInstall, AnEntryLongerThanItsRecordIsStoppedWhileItIsWritten) {
  // The sizes have to stay in this order: 1000 bytes recorded, 1,048,576 allowed per file in the
  // child, 67,108,864 of real content. Stopping at the record stays far below the limit, while
  // writing everything out first would run into it and give another error.
  const std::string zeros(64u << 20, '\0');
  const Bytes package = testing::with_recorded_size(
      testing::zip_of({{"tarnvale", "p"}, {"version.txt", "0.1.27"}, {"lib/big.bin", zeros}}), "lib/big.bin", 1000);
  Installation install;
  const testing::Tree before = testing::snapshot(install.folder);
  // The child reports through its exit code alone, with 0 for a predicate that held, so both
  // conditions are folded into one result here.
  const int outcome = testing::exit_code_of_child(testing::file_size_limit(1u << 20), [&] {
    const Status installed = install_update_package(package, install.layout(), "0.1.27");
    return !installed.ok() && installed.error() == "更新包已损坏（big.bin 解开后比记录的长度长）";
  });
  EXPECT_EQ(outcome, 0);
  // Files changed by the child would stay changed on disk, so the parent can check the
  // installation after the child has ended.
  EXPECT_EQ(testing::snapshot(install.folder), before);
  EXPECT_EQ(install.neighbours(), std::vector<std::string>{"tarnvale"});
}

TEST(UpdateInstall, AFolderThatCannotBeWrittenBesideTheInstallationIsReported) {
  Installation install;
  const testing::Tree before = testing::snapshot(install.folder);
  namespace fs = std::filesystem;
  // Readable and searchable by everyone, writable by no one; root acts as an ordinary user for the call.
  const auto read_only = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                         fs::perms::others_read | fs::perms::others_exec;
  // Only the parent folder is locked. Creating an entry beside the installation needs write
  // permission there, so preparation fails before the installation itself is touched.
  fs::permissions(install.parent.path(), read_only);
  const std::string expected = "无法在 " + install.parent.path().string() + " 中准备安装（Permission denied）";
  const int outcome = testing::exit_code_of_child(testing::act_as_ordinary_user, [&] {
    const Status installed = install_update_package(Installation::package("0.1.27"), install.layout(), "0.1.27");
    return !installed.ok() && installed.error() == expected;
  });
  // Write access is restored before the checks, whatever the outcome, so that the temporary folder
  // can be cleared away afterwards.
  fs::permissions(install.parent.path(), fs::perms::owner_all);
  EXPECT_EQ(outcome, 0);
  EXPECT_EQ(testing::snapshot(install.folder), before);
}

}  // namespace
}  // namespace tarnvale

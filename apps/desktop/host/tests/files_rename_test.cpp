/*
 * Exercises rename_file on real files, each test in a temporary folder of its own. The call takes
 * the full path of the source and a bare new name, and answers with the new path or with the exact
 * sentence that says why it refused. The name is judged first, then the source, then whether the
 * target is free. Answers are compared as whole strings, and the folder is looked at afterwards
 * where a refusal or a move could have left traces.
 */
#include <gtest/gtest.h>

#include "commands/files/rename_file.h"
#include "files_test_helpers.h"

namespace tarnvale {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

TEST(RenameFile, RenamesInPlaceWithTheNameTrimmedAndAnswersTheNewPath) {
  TempFolder folder;
  testing::write_text(folder / "a.tv", "doc");
  // ASCII blanks, a no-break space and an ideographic space around the name.
  auto renamed = rename_file((folder / "a.tv").string(), " \t\xC2\xA0工艺 B.tv\xE3\x80\x80\n");
  // Only the ends of the name are trimmed: the blank inside "工艺 B.tv" survives.
  ASSERT_TRUE(renamed.ok()) << renamed.error();
  EXPECT_EQ(renamed.value(), (folder / "工艺 B.tv").string());
  EXPECT_EQ(testing::read_text(folder / "工艺 B.tv"), "doc");
  EXPECT_FALSE(fs::exists(folder / "a.tv"));
}

TEST(RenameFile, RefusalsComeInTheirOrderAndTouchNothing) {
  TempFolder folder;
  testing::write_text(folder / "a.tv", "a");
  testing::write_text(folder / "b.tv", "b");
  const std::string a = (folder / "a.tv").string();
  const std::string missing = (folder / "gone.tv").string();
  // Spelled out here so that the wording itself is tested; the check after the loop ties it to the
  // constant.
  const std::string invalid = "文件名不能包含 \\ / : * ? \" < > |";
  const std::string dot = kRefusedLeadingDotMessage;
  struct Case {
    std::string path, name, sentence;
  };
  // The cases share one folder, which works only because each is refused and leaves both files for
  // the next. Where two faults meet, the sentence shows which check runs first: a missing source
  // with a blank name is told about the name. A file's own name counts as taken. The name with a
  // zero byte needs its length of 6, or the string would end after "x".
  const Case cases[] = {
      {a, "", "文件名不能为空"},
      {a, " \t\n\xE3\x80\x80", "文件名不能为空"},
      {missing, "  ", "文件名不能为空"},
      {a, "x\\y.tv", invalid}, {a, "x/y.tv", invalid}, {a, "x:y.tv", invalid},
      {a, "x*y.tv", invalid},  {a, "x?y.tv", invalid}, {a, "x\"y.tv", invalid},
      {a, "x<y.tv", invalid},  {a, "x>y.tv", invalid}, {a, "x|y.tv", invalid},
      {a, std::string("x\0y.tv", 6), invalid},
      // The name is checked before the source: a slash is refused even for a missing file.
      {missing, "x/y.tv", invalid},
      {missing, "c.tv", "文件不存在或已被移动"},
      {a + std::string(1, '\0'), "c.tv", "文件不存在或已被移动"},
      {"/", "c.tv", "路径不合法"},
      {a, "b.tv", "同目录下已有同名文件"},
      {a, "a.tv", "同目录下已有同名文件"},
      // Hidden and configuration files are never made, whatever the name's ending; the name is
      // trimmed first, so a blank before the dot does not hide it.
      {a, ".bash_profile", dot}, {a, " .profile", dot}, {a, ".a.tv", dot},
      {a, ".", dot}, {a, "..", dot}, {missing, ".x.tv", dot},
  };
  for (const Case& c : cases) {
    auto renamed = rename_file(c.path, c.name);
    ASSERT_FALSE(renamed.ok()) << c.name;
    EXPECT_EQ(renamed.error(), c.sentence) << c.name;
  }
  EXPECT_EQ(invalid, kRefusedNameCharactersMessage);
  EXPECT_EQ(testing::names_in(folder.path()), (std::vector<std::string>{"a.tv", "b.tv"}));
  EXPECT_EQ(testing::read_text(folder / "b.tv"), "b");
}

TEST(RenameFile, ADotInsideOrAtTheEndOfTheNameIsKept) {
  TempFolder folder;
  testing::write_text(folder / "a.tv", "a");
  auto renamed = rename_file((folder / "a.tv").string(), "工艺.v2.tv.");
  ASSERT_TRUE(renamed.ok()) << renamed.error();
  EXPECT_EQ(renamed.value(), (folder / "工艺.v2.tv.").string());
}

// Following the link would report that nothing is there, so the check for a taken name has to see
// the link itself.
TEST(RenameFile, ADanglingSymbolicLinkIsATargetThatExists) {
  TempFolder folder;
  testing::write_text(folder / "a.tv", "a");
  fs::create_symlink(folder / "nowhere", folder / "b.tv");
  EXPECT_EQ(rename_file((folder / "a.tv").string(), "b.tv").error(), "同目录下已有同名文件");
  EXPECT_TRUE(fs::is_symlink(folder / "b.tv"));
}

TEST(RenameFile, AFolderWithATrailingSlashIsRenamedBesideItself) {
  TempFolder folder;
  fs::create_directory(folder / "old");
  // With the trailing slash the last path component is empty and the parent is "old" itself, so
  // the slash must go before the new path is built.
  auto renamed = rename_file((folder / "old").string() + "/", "new");
  ASSERT_TRUE(renamed.ok()) << renamed.error();
  EXPECT_EQ(renamed.value(), (folder / "new").string());
  EXPECT_TRUE(fs::is_directory(folder / "new"));
}

TEST(RenameFile, ANewPathThatIsNotUtf8IsAnsweredWithReplacementCharacters) {
  TempFolder folder;
  const std::string odd = (folder / "\xff.tv").string();
  testing::write_text(odd, "x");
  auto renamed = rename_file(odd, "ok.tv");
  ASSERT_TRUE(renamed.ok());
  testing::write_text(folder / "a.tv", "y");
  // The byte FE never occurs in UTF-8. The rename succeeds, but the answer carries U+FFFD (EF BF
  // BD) in its place and so differs from the name on disk.
  auto odd_target = rename_file((folder / "a.tv").string(), "\xfe.tv");
  ASSERT_TRUE(odd_target.ok());
  EXPECT_EQ(odd_target.value(), folder.path().string() + "/\xEF\xBF\xBD.tv");
}

}  // namespace
}  // namespace tarnvale

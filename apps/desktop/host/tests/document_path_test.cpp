/*
 * Finds the document that a command line asks to open. pick_document_argument skips the program
 * path, then takes the first argument that has a document extension in upper or lower case and
 * leads to an existing file. The argument is returned as it was typed, neither resolved nor
 * changed in case. The tests run it against a temporary folder of real files, folders and links.
 */
#include "core/document_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_folder.h"

namespace tarnvale {
namespace {

using testing::TempFolder;

class DocumentPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.write("Upper.TV", "x");
    folder_.write("lower.tv", "x");
    folder_.write("template.Tvx", "x");
    folder_.write("notes.txt", "x");
    folder_.write("tv", "x");
    folder_.write("prog.tv", "x");
    // A folder with a document's extension, to show that the name alone is not enough.
    std::filesystem::create_directories(folder_.path() / "x.tv");
    std::filesystem::create_symlink(folder_.path() / "lower.tv", folder_.path() / "link.tv");
    // gone.tv is never created, so this link leads nowhere.
    std::filesystem::create_symlink(folder_.path() / "gone.tv", folder_.path() / "dangling.tv");
  }

  std::string at(const std::string& name) const { return (folder_.path() / name).string(); }

  TempFolder folder_;
};

TEST_F(DocumentPathTest, PicksTheFirstArgumentThatNamesAnExistingDocumentFile) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::optional<std::string> picked;
  };
  // prog.tv exists and would qualify by its name, so each case that starts with it also proves
  // that the first position is skipped.
  const std::vector<Case> cases = {
      {"upper-case extension kept as typed, before a later match", {at("prog.tv"), at("Upper.TV"), at("lower.tv")},
       at("Upper.TV")},
      {"a missing .tvx is passed over for an existing .tv", {at("prog.tv"), at("missing.tvx"), at("lower.tv")},
       at("lower.tv")},
      {"a folder named x.tv is not a document", {at("prog.tv"), at("x.tv")}, std::nullopt},
      {"a missing file", {at("prog.tv"), at("missing.tv")}, std::nullopt},
      {"another extension, even when the file exists", {at("prog.tv"), at("notes.txt")}, std::nullopt},
      {"a file called just tv", {at("prog.tv"), at("tv")}, std::nullopt},
      {"the program path itself is never taken", {at("prog.tv")}, std::nullopt},
      {"no arguments at all", {}, std::nullopt},
      {"mixed-case template extension", {at("prog.tv"), "--automation", at("template.Tvx")}, at("template.Tvx")},
      {"a link to a document counts, as the link", {at("prog.tv"), at("link.tv")}, at("link.tv")},
      {"a link to nothing does not", {at("prog.tv"), at("dangling.tv")}, std::nullopt},
      {"an empty argument", {at("prog.tv"), "", at("lower.tv")}, at("lower.tv")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pick_document_argument(c.arguments), c.picked) << c.what;
  }
}

TEST_F(DocumentPathTest, RelativeArgumentsAreTestedAgainstTheWorkingFolderAndKeptAsTyped) {
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(folder_.path());
  const auto picked = pick_document_argument({"tarnvale", "./missing.tv", "lower.tv"});
  // The working folder belongs to the whole process. It is put back before the check, so later
  // tests and the removal of the temporary folder do not run from inside it.
  std::filesystem::current_path(before);
  EXPECT_EQ(picked, std::optional<std::string>("lower.tv"));
}

}  // namespace
}  // namespace tarnvale

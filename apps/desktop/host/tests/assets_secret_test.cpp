/*
 * Checks how `local_secret` creates, replaces and reads back the key file in the folder its
 * provider names. Each test works in a temporary folder and compares the returned key with the
 * file on disk, its mode and the other names beside it. The provider creates its folder when
 * called, so tests that plant a file first have to create the folder themselves.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "commands/assets/local_secret.h"
#include "files_test_helpers.h"

namespace tarnvale {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

class LocalSecretTest : public ::testing::Test {
 protected:
  FolderProvider app_data() {
    return [this]() -> Outcome<fs::path> {
      fs::create_directories(root_ / "app");
      return root_ / "app";
    };
  }
  fs::path key_file() const { return root_ / "app" / "quon-package.key"; }
  TempFolder root_;
};

bool is_base64_key(const std::string& key) {
  // Eleven groups of four characters with one `=` hold 11 * 3 - 1 = 32 bytes. The loop covers the
  // first 43 characters, so a second `=` is refused.
  if (key.size() != 44 || key.back() != '=') return false;
  for (std::size_t i = 0; i < 43; ++i) {
    const char c = key[i];
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/') return false;
  }
  return true;
}

TEST_F(LocalSecretTest, AFreshProfileGetsA44CharacterKeyReadableByTheUserOnly) {
  // Under a umask of 077 a file created with 0666 would also end up as 0600 and hide a missing
  // mode.
  const mode_t old_umask = ::umask(0);  // the mode must not depend on the umask
  auto first = local_secret(app_data());
  ::umask(old_umask);
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_TRUE(is_base64_key(first.value())) << first.value();
  EXPECT_EQ(testing::read_text(key_file()), first.value());
  EXPECT_EQ(testing::mode_of(key_file()), 0600u);
  // No temporary file may remain beside the key.
  EXPECT_EQ(testing::names_in(root_ / "app"), std::vector<std::string>{"quon-package.key"});
  EXPECT_EQ(local_secret(app_data()).value(), first.value());

  TempFolder other_root;
  FolderProvider other = [&]() -> Outcome<fs::path> { return other_root.path(); };
  EXPECT_NE(local_secret(other).value(), first.value());
}

TEST_F(LocalSecretTest, AKeyFileTooShortOrNotTextIsReplacedWithAPrivateNewKey) {
  fs::create_directories(root_ / "app");
  // The second content is 32 bytes long but only 31 after trimming, one short of the key accepted
  // in the next test. The third is long enough but not valid UTF-8.
  for (const std::string& content : {std::string(), std::string(31, 'k') + "\n", std::string("\xff") + std::string(40, 'k')}) {
    testing::write_text(key_file(), content);
    ::chmod(key_file().c_str(), 0644);
    auto key = local_secret(app_data());
    ASSERT_TRUE(key.ok());
    EXPECT_TRUE(is_base64_key(key.value()));
    EXPECT_EQ(testing::read_text(key_file()), key.value());
    // The planted file was 0644, so a replacement must not take over the old mode.
    EXPECT_EQ(testing::mode_of(key_file()), 0600u);
  }
}

TEST_F(LocalSecretTest, AStoredKeyIsAnsweredTrimmedAndTheFileIsLeftAsItIs) {
  fs::create_directories(root_ / "app");
  // Trimming has to remove white space outside ASCII too, leaving exactly 32 characters.
  const std::string stored = " \n" + std::string(32, 'k') + "\xE3\x80\x80\r\n";
  testing::write_text(key_file(), stored);
  EXPECT_EQ(local_secret(app_data()).value(), std::string(32, 'k'));
  EXPECT_EQ(testing::read_text(key_file()), stored);
}

TEST_F(LocalSecretTest, AnUnwritableKeyFileIsTheAnswer) {
  // This provider names a folder without creating it, so the failure comes from writing the file.
  FolderProvider missing = [this]() -> Outcome<fs::path> { return root_ / "no-such-folder"; };
  auto key = local_secret(missing);
  ASSERT_FALSE(key.ok());
  EXPECT_NE(key.error().find("No such file"), std::string::npos) << key.error();
  FolderProvider failing = [] { return Outcome<fs::path>::failure("创建用户数据目录失败：x"); };
  EXPECT_EQ(local_secret(failing).error(), "创建用户数据目录失败：x");
}

}  // namespace
}  // namespace tarnvale

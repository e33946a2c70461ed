/*
 * Checks the asset store, which keeps each asset in a file named by the MD5 of its bytes, together
 * with the path parser for stored assets and the choice of the application data folder. The store
 * tests write through `asset_write` or `asset_write_bytes`, then look at the folder directly, so
 * names, modes and leftovers are checked as well as answers. Some plant a file under a key with
 * other content, which shows whether a later write touched it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "commands/assets/application_data_folder.h"
#include "commands/assets/asset_store.h"
#include "commands/assets/digest.h"
#include "files_test_helpers.h"
#include "support/child_process.h"

namespace tarnvale {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

using testing::bytes_of;
// Expected names are computed here, while the literal digest for empty input further down fixes
// one value independently.
std::string key_of(const std::string& text) { return md5_hex(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()); }

class AssetStoreTest : public ::testing::Test {
 protected:
  FolderProvider app_data() {
    return [this]() -> Outcome<fs::path> {
      fs::create_directories(root_ / "app");
      return root_ / "app";
    };
  }
  fs::path assets() const { return root_ / "app" / "assets"; }
  TempFolder root_;
};

// The pages' own address of a stored asset: "/store/" and a well-formed key, nothing else.
TEST(StoredAssetPath, OnlyAWellFormedKeyUnderStoreIsAnAsset) {
  const std::string key(32, 'a');
  // A query or fragment is cut off before the key is judged, and the key comes back in the case it
  // was written in. One character less than 32, a further path segment or a missing leading slash
  // gives no key.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"/store/" + key, key},
      {"/store/" + std::string(32, 'B') + "?v=1", std::string(32, 'B')},
      {"/store/" + key + "#top", key},
      {"/store/../assets/" + key, std::nullopt},
      {"/store/" + key + "/x", std::nullopt},
      {"/store/" + key.substr(1), std::nullopt},
      {"/store/", std::nullopt},
      {"/assets/" + key, std::nullopt},
      {"/index.html", std::nullopt},
      {"store/" + key, std::nullopt},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(stored_asset_key_for_path(path), expected) << path;
}

TEST_F(AssetStoreTest, AssetWriteAnswersTheMd5AndStoresTheBytesOnce) {
  auto key = asset_write(app_data(), bytes_of("image bytes"));
  ASSERT_TRUE(key.ok()) << key.error();
  EXPECT_EQ(key.value(), key_of("image bytes"));
  EXPECT_EQ(testing::read_text(assets() / key.value()), "image bytes");
  EXPECT_EQ(testing::mode_of(assets()), 0700u);

  // A present file is never rewritten, even when its content differs.
  testing::write_text(assets() / key.value(), "first bytes");
  // The answer is still the key of the bytes passed in, although the file now holds something
  // else.
  EXPECT_EQ(asset_write(app_data(), bytes_of("image bytes")).value(), key.value());
  EXPECT_EQ(testing::read_text(assets() / key.value()), "first bytes");

  auto empty = asset_write(app_data(), {});
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(empty.value(), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_TRUE(fs::exists(assets() / empty.value()));
  EXPECT_EQ(fs::file_size(assets() / empty.value()), 0u);
  // Exactly the two assets written, with no temporary files left.
  EXPECT_EQ(testing::names_in(assets()).size(), 2u);
}

TEST_F(AssetStoreTest, WriteBytesStoresUnderTheLowerCaseKeyAndReadsBackInEitherCase) {
  const std::string key = key_of("drawing");
  std::string upper = key;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  ASSERT_TRUE(asset_write_bytes(app_data(), upper, bytes_of("drawing")).ok());
  // The upper-case key was turned to lower case before it became a file name; otherwise one asset
  // could be stored twice on a case-sensitive file system.
  EXPECT_EQ(testing::names_in(assets()), std::vector<std::string>{key});
  for (const std::string& asked : {key, upper}) {
    auto read = asset_read(app_data(), asked);
    ASSERT_TRUE(read.ok());
    ASSERT_TRUE(read.value().has_value());
    EXPECT_EQ(*read.value(), bytes_of("drawing"));
  }
  // A missing asset is a success without a value, so callers can tell it from a failed read.
  auto never = asset_read(app_data(), key_of("never stored"));
  ASSERT_TRUE(never.ok());
  EXPECT_FALSE(never.value().has_value());
}

TEST_F(AssetStoreTest, DataWhoseMd5IsNotTheKeyIsRefusedAndTheStoredBytesStay) {
  const std::string key = key_of("original");
  ASSERT_TRUE(asset_write_bytes(app_data(), key, bytes_of("original")).ok());
  auto poisoned = asset_write_bytes(app_data(), key, bytes_of("crafted"));
  ASSERT_FALSE(poisoned.ok());
  EXPECT_EQ(poisoned.error(), kAssetKeyMismatch);
  // Nothing is stored under this key yet, so the refusal does not depend on an existing file to
  // compare with.
  auto fresh = asset_write_bytes(app_data(), key_of("x"), bytes_of("y"));
  EXPECT_EQ(fresh.error(), kAssetKeyMismatch);
  EXPECT_EQ(testing::names_in(assets()), std::vector<std::string>{key});
  EXPECT_EQ(testing::read_text(assets() / key), "original");
  // A file already under a key stays, also when a matching write comes later.
  testing::write_text(assets() / key_of("later"), "planted");
  // The write reports success because its data matches the key; the content of the file already
  // there is not compared.
  ASSERT_TRUE(asset_write_bytes(app_data(), key_of("later"), bytes_of("later")).ok());
  EXPECT_EQ(testing::read_text(assets() / key_of("later")), "planted");
}

TEST_F(AssetStoreTest, MalformedKeysTouchNothingOutsideTheStore) {
  fs::create_directories(root_ / "app");
  testing::write_text(root_ / "app" / "quon-package.key", "secret that must not be read or replaced");
  const std::string valid = key_of("z");
  // Several of these are exactly 32 characters long, so a length check alone would let them
  // through: `../` plus 29 characters, the slash in the middle (16 + 1 + 15), the `g`, the
  // trailing zero byte and the `c:` form.
  const std::string keys[] = {
      valid.substr(1),                        // 31 characters
      valid + "0",                            // 33 characters
      "../" + valid.substr(3),                // climbs out
      "../quon-package.key",
      valid.substr(0, 16) + "/" + valid.substr(17),
      valid.substr(0, 31) + "g",              // not hexadecimal
      std::string(31, 'a') + std::string(1, '\0'),
      "",
      "c:" + valid.substr(2),
  };
  for (const std::string& key : keys) {
    auto read = asset_read(app_data(), key);
    ASSERT_TRUE(read.ok()) << key;
    EXPECT_FALSE(read.value().has_value()) << key;
    // None of these keys is the MD5 of the data either, so getting this error and not the mismatch
    // shows that the form is checked first.
    EXPECT_EQ(asset_write_bytes(app_data(), key, bytes_of("z")).error(), kMalformedAssetKey) << key;
  }
  // The `assets` folder is missing from the list too: a malformed key is turned away before the
  // folder is created.
  EXPECT_EQ(testing::names_in(root_ / "app"), std::vector<std::string>{"quon-package.key"});
  EXPECT_EQ(testing::read_text(root_ / "app" / "quon-package.key"), "secret that must not be read or replaced");
}

TEST_F(AssetStoreTest, TheFoldersFailureIsTheAnswer) {
  FolderProvider failing = [] { return Outcome<fs::path>::failure("创建用户数据目录失败：Permission denied"); };
  EXPECT_EQ(asset_write(failing, {}).error(), "创建用户数据目录失败：Permission denied");
  // Empty data matches the key of empty text, so the folder is the only thing that can fail.
  EXPECT_EQ(asset_write_bytes(failing, key_of(""), {}).error(), "创建用户数据目录失败：Permission denied");
  EXPECT_EQ(asset_read(failing, key_of("")).error(), "创建用户数据目录失败：Permission denied");
  // A file where the asset folder belongs.
  fs::create_directories(root_ / "app");
  testing::write_text(root_ / "app" / "assets", "");
  auto blocked = asset_write(app_data(), {});
  ASSERT_FALSE(blocked.ok());
  // `rfind` with position 0 tests only the start of the message; the text after the prefix is left
  // open.
  EXPECT_EQ(blocked.error().rfind("创建资源目录失败：", 0), 0u);
}

TEST_F(AssetStoreTest, AFailedWriteLeavesNoPartialFileUnderTheKey) {
  // The data must be far larger than the limit of 4096 set below, so that the write breaks off
  // partway.
  const Bytes big(100000, 'q');
  const std::string key = md5_hex(big.data(), big.size());
  // Created up front, so the child fails on writing the file and not on making the folder.
  fs::create_directories(assets());
  // The limit is confined to a child process, as this one has to write the full 100000 bytes
  // afterwards. An expectation failing in the child would not be recorded here, so the result
  // comes back as the exit code.
  const int code = testing::exit_code_of_child(testing::file_size_limit(4096), [&] {
    auto written = asset_write(app_data(), big);
    return !written.ok() && written.error().rfind("保存资源失败：", 0) == 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(testing::names_in(assets()).empty());
  // A present file is never rewritten, so a truncated one left under the key would stay for good.
  // A full-sized file after the retry shows that nothing was left in the way.
  ASSERT_TRUE(asset_write(app_data(), big).ok());
  EXPECT_EQ(fs::file_size(assets() / key), big.size());
}

TEST(ApplicationDataFolder, FollowsXdgDataHomeAndFallsBackToTheHomeFolder) {
  TempFolder root;
  const std::string xdg = (root / "xdg").string();
  const std::string home = (root / "home").string();
  // Both folders are passed as arguments, so the test does not have to change its own environment.
  auto from_xdg = application_data_folder(xdg.c_str(), home.c_str(), "org.tarnvale.test");
  ASSERT_TRUE(from_xdg.ok()) << from_xdg.error();
  EXPECT_EQ(from_xdg.value(), root / "xdg" / "org.tarnvale.test");
  EXPECT_EQ(testing::mode_of(from_xdg.value()), 0700u);
  // Parent folders created on the way get the private mode as well.
  EXPECT_EQ(testing::mode_of(root / "xdg"), 0700u);

  // An unset, an empty and a relative value are all passed over in favour of the home folder.
  for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/xdg"}) {
    auto from_home = application_data_folder(ignored, home.c_str(), "org.tarnvale.test");
    ASSERT_TRUE(from_home.ok());
    EXPECT_EQ(from_home.value(), root / "home" / ".local" / "share" / "org.tarnvale.test");
  }
  EXPECT_EQ(testing::mode_of(root / "home" / ".local" / "share" / "org.tarnvale.test"), 0700u);

  testing::write_text(root / "file", "");
  const std::string blocked = (root / "file").string();
  // An absolute path that cannot be used is an error; it does not fall back to the home folder,
  // although `home` is valid here.
  auto failed = application_data_folder(blocked.c_str(), home.c_str(), "org.tarnvale.test");
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().rfind("创建用户数据目录失败：", 0), 0u);
}

}  // namespace
}  // namespace tarnvale

// The asset and key commands as the dispatcher calls them.
#include <gtest/gtest.h>

#include "commands/assets/asset_commands.h"
#include "commands/assets/asset_store.h"
#include "files_test_helpers.h"
#include "support/call_recorder.h"

namespace tarnvale {
namespace {

namespace fs = std::filesystem;
using testing::Answer;
using testing::TempFolder;

class AssetCommandsTest : public ::testing::Test {
 protected:
  AssetCommandsTest() {
    // The folder is created when a command asks for it, not when the table is filled.
    add_asset_commands(table_, [this]() -> Outcome<fs::path> {
      fs::create_directories(root_ / "app");
      return root_ / "app";
    });
  }
  Answer call(const std::string& name, const Json& arguments) { return testing::call(table_, name, arguments); }
  TempFolder root_;
  CommandTable table_;
};

TEST_F(AssetCommandsTest, WriteReadAndKeyAnswerTheirJsonForms) {
  Answer key = call("asset_write", {{"data", {1, 2, 3}}});
  ASSERT_TRUE(key.ok);
  EXPECT_EQ(key.value, Json("5289df737df57326fcdd22597afb1fac"));
  Answer read = call("asset_read", {{"md5", "5289DF737DF57326FCDD22597AFB1FAC"}});
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.value.get_binary(), (Bytes{1, 2, 3}));
  // A key that is really a path gets the same answer as an asset that does not exist: success with
  // null, not an error.
  Answer missing = call("asset_read", {{"md5", "../quon-package.key"}});
  EXPECT_TRUE(missing.ok);
  EXPECT_TRUE(missing.value.is_null());

  // The key belongs to the bytes 1, 2, 3 stored above, so the single byte 9 does not match it.
  Answer refused = call("asset_write_bytes", {{"md5", "5289df737df57326fcdd22597afb1fac"}, {"data", {9}}});
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.value, Json(kAssetKeyMismatch));
  // This is the MD5 of empty input, so an empty array is valid data for it.
  Answer stored = call("asset_write_bytes", {{"md5", "d41d8cd98f00b204e9800998ecf8427e"}, {"data", Json::array()}});
  EXPECT_TRUE(stored.ok);
  EXPECT_TRUE(stored.value.is_null());

  Answer secret = call("local_secret", Json::object());
  ASSERT_TRUE(secret.ok);
  EXPECT_EQ(secret.value.get<std::string>().size(), 44u);
  // The second call must find the key the first one made, and an argument the command does not
  // know changes nothing.
  EXPECT_EQ(call("local_secret", {{"unrelated", 1}}).value, secret.value);
}

}  // namespace
}  // namespace tarnvale

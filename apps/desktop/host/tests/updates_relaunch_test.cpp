// Restart after an update: the program starts again only once the old process has let go.
#include "commands/updates/relaunch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/temp_folder.h"

namespace tarnvale {
namespace {

bool appears_within(const std::filesystem::path& file, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (std::filesystem::exists(file)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::filesystem::exists(file);
}

TEST(Relaunch, StartsTheProgramWithItsArgumentsOnlyAfterTheHolderHasEnded) {
  testing::TempFolder folder;
  const auto marker = folder.path() / "started";
  int hold_fd = -1;
  const Status started = relaunch_after_exit(
      {"/bin/sh", "-c", "printf '%s' \"$0\" > \"$1\"", "a b", marker.string()}, hold_fd);
  ASSERT_TRUE(started.ok()) << started.error();
  EXPECT_FALSE(appears_within(marker, std::chrono::milliseconds(300)));  // still held
  ::close(hold_fd);  // what the end of the process does
  ASSERT_TRUE(appears_within(marker, std::chrono::seconds(10)));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(testing::TempFolder::read(marker), "a b");
}

TEST(Relaunch, RefusesAnEmptyCommand) {
  int hold_fd = -1;
  EXPECT_EQ(relaunch_after_exit({}, hold_fd).error(), "无法重新启动程序：不知道程序文件的位置");
  EXPECT_EQ(hold_fd, -1);
}

}  // namespace
}  // namespace tarnvale

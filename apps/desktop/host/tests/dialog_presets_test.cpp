/*
 * Turns a JSON setting into a queue of prepared answers for file dialogs and checks how it is
 * consumed. Presets become active when a well-formed list is given and automation is on; each call
 * of next then takes one entry.
 */
#include "core/dialog_presets.h"

#include <gtest/gtest.h>

namespace tarnvale {
namespace {

TEST(DialogPresets, AreOffUnlessBothTheSettingAndAutomationAreGiven) {
  std::string error;
  EXPECT_FALSE(DialogPresets::from_setting(nullptr, true, error).active());
  EXPECT_FALSE(DialogPresets::from_setting(R"(["/a.tv"])", false, error).active());
  EXPECT_TRUE(error.empty());
  // An empty list still counts as active, unlike no setting at all.
  EXPECT_TRUE(DialogPresets::from_setting(R"([])", true, error).active());
}

TEST(DialogPresets, AnswerInOrderAndThenCancel) {
  std::string error;
  auto presets = DialogPresets::from_setting(R"(["/a.tv", null, ["/b.tv", "/c 工艺.tvx"]])", true, error);
  ASSERT_TRUE(presets.active()) << error;
  EXPECT_EQ(presets.paths(), (std::vector<std::string>{"/a.tv", "/b.tv", "/c 工艺.tvx"}));
  EXPECT_EQ(presets.next(), (FileDialogResult{{"/a.tv"}}));
  // This nullopt comes from the null entry, the last one from the exhausted list; both read as a
  // cancelled dialog.
  EXPECT_EQ(presets.next(), std::nullopt);
  EXPECT_EQ(presets.next(), (FileDialogResult{{"/b.tv", "/c 工艺.tvx"}}));
  EXPECT_EQ(presets.next(), std::nullopt);
}

TEST(DialogPresets, RefuseMalformedSettings) {
  for (const char* bad : {"", "not json", R"({"a":1})", R"([1])", R"([["/a", 2]])", R"("/a.tv")"}) {
    std::string error;
    EXPECT_FALSE(DialogPresets::from_setting(bad, true, error).active()) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

}  // namespace
}  // namespace tarnvale

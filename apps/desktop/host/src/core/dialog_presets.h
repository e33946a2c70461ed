// Preset answers for the native file dialogs, for the real-app tests, which cannot drive a native
// dialog: set TARNVALE_TEST_DIALOG_ANSWERS to a JSON array and start the program with --automation.
// Each dialog takes the next element: a path, an array of paths, or null for "cancelled". The dialogs
// run on the main thread only.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/host_application.h"

namespace tarnvale {

class DialogPresets {
 public:
  // Off (no presets) unless both the setting and automation are given; malformed text is refused.
  static DialogPresets from_setting(const char* setting, bool automation, std::string& error);

  bool active() const { return active_; }
  // The next answer; once the presets are used up every dialog counts as cancelled.
  FileDialogResult next();
  // Every path of the answers not yet given.
  std::vector<std::string> paths() const;

 private:
  bool active_ = false;
  struct Answer {
    bool cancelled = false;
    std::vector<std::string> paths;
  };
  std::deque<Answer> answers_;
};

}  // namespace tarnvale

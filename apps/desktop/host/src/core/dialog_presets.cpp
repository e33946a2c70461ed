/*
 * Parses the preset dialog answers into a queue and hands them out from the front, one per dialog.
 */
#include "core/dialog_presets.h"

#include <algorithm>

namespace tarnvale {

DialogPresets DialogPresets::from_setting(const char* setting, bool automation, std::string& error) {
  DialogPresets presets;
  if (setting == nullptr || !automation) return presets;
  // With exceptions off, malformed text gives a discarded value, which is no array and so fails
  // the next test.
  const Json list = Json::parse(setting, nullptr, false);
  if (!list.is_array()) {
    error = "TARNVALE_TEST_DIALOG_ANSWERS is not a JSON array";
    return presets;
  }
  for (const Json& item : list) {
    if (item.is_null()) {
      presets.answers_.push_back({true, {}});
    } else if (item.is_string()) {
      // An empty inner list passes too: it is an answer with no paths, distinct from null.
      presets.answers_.push_back({false, {item.get<std::string>()}});
    } else if (item.is_array() && std::all_of(item.begin(), item.end(), [](const Json& p) { return p.is_string(); })) {
      presets.answers_.push_back({false, item.get<std::vector<std::string>>()});
    } else {
      error = "TARNVALE_TEST_DIALOG_ANSWERS holds an answer that is not a path, a list of paths or null";
      // One bad element drops the answers already taken, leaving the presets off.
      presets.answers_.clear();
      return presets;
    }
  }
  // An empty outer array also activates the presets, so every dialog is cancelled.
  presets.active_ = true;
  return presets;
}

std::vector<std::string> DialogPresets::paths() const {
  std::vector<std::string> all;
  for (const Answer& answer : answers_) all.insert(all.end(), answer.paths.begin(), answer.paths.end());
  return all;
}

FileDialogResult DialogPresets::next() {
  if (answers_.empty()) return std::nullopt;
  Answer answer = std::move(answers_.front());
  answers_.pop_front();
  if (answer.cancelled) return std::nullopt;
  return std::move(answer.paths);
}

}  // namespace tarnvale

/*
 * Answers which window lies under the cursor and prepares the options for a new document window
 * placed beside its caller.
 */
#include "commands/windows/window_placement.h"

namespace tarnvale {

bool window_contains(const HostWindow& window, Point point) {
  const auto position = window.outer_position();
  const auto size = window.outer_size();
  if (!position || !size) return false;
  return position->x <= point.x && point.x <= position->x + size->width && position->y <= point.y &&
         point.y <= position->y + size->height;
}

std::optional<std::string> window_under_cursor(HostApplication& app, const std::string& prefer) {
  const auto cursor = app.cursor_position();
  if (!cursor) return std::nullopt;
  const auto windows = app.windows();
  if (windows.empty()) return std::nullopt;
  // The preferred window wins even where another one overlaps it, since it is tested before the
  // rest.
  if (HostWindow* preferred = app.window(prefer); preferred && window_contains(*preferred, *cursor)) return prefer;
  for (HostWindow* window : windows) {
    if (window->label() == prefer) continue;
    if (window_contains(*window, *cursor)) return window->label();
  }
  return std::nullopt;
}

WindowOptions document_window_options(HostApplication& app, const std::string& caller_label, const std::string& token,
                                      const std::string& title) {
  WindowOptions options;
  options.label = "doc-" + token;
  options.page = "index.html";
  options.title = title;
  options.size = {1200, 820};
  options.minimum_size = Size{900, 600};
  options.decorations = false;
  options.file_drop = false;
  options.browser_accelerators = false;
  if (HostWindow* caller = app.window(caller_label)) {
    if (const auto position = caller->outer_position()) {
      double scale = caller->scale_factor().value_or(1.0);
      // Written as a negation so that NaN is replaced as well as zero and negative values.
      if (!(scale > 0)) scale = 1.0;
      // The outer position is in physical pixels and is divided by the scale before the offset is
      // added: x = 300 at scale 1.5 gives 200 + 32 = 232. Without a known position the field is
      // left unset.
      options.position = Point{position->x / scale + 32, position->y / scale + 32};
    }
  }
  return options;
}

}  // namespace tarnvale

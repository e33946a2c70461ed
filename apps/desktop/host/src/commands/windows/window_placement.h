// Where windows are: which one lies under the cursor, and where a new document window opens.
#pragma once

#include <optional>
#include <string>

#include "core/host_application.h"

namespace tarnvale {

// Physical pixels; both edges count as inside. A window whose geometry cannot be read contains nothing.
bool window_contains(const HostWindow& window, Point point);

// The preferred window when it is under the cursor, else the first other window in the registry's order
// that is; none when the cursor cannot be read or no window is under it.
std::optional<std::string> window_under_cursor(HostApplication& app, const std::string& prefer);

// "doc-<token>" on the app page, 1200 x 820 (at least 900 x 600), frameless, without the web view's own
// file drop and keys, 32 logical pixels right of and below the calling window when its position is known.
WindowOptions document_window_options(HostApplication& app, const std::string& caller_label, const std::string& token,
                                      const std::string& title);

}  // namespace tarnvale

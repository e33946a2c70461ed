/*
 * Decides by label, case-sensitively, which windows may use the framework's facilities.
 */
#include "core/permissions.h"

namespace tarnvale {

bool has_framework_permissions(std::string_view window_label) {
  return window_label == "main" || window_label.starts_with("doc-");
}

}  // namespace tarnvale

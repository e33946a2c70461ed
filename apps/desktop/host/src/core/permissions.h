// The permission set of the framework's own facilities: granted to the window "main" and to every
// document window ("doc-*"); a window of any other label gets none of them. The program's own commands
// need no entry and are callable from every window.
#pragma once

#include <string_view>

namespace tarnvale {

bool has_framework_permissions(std::string_view window_label);

}  // namespace tarnvale

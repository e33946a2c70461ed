// The origin every window's page comes from. Navigation elsewhere is refused and the bridge answers
// only pages of this origin.
#pragma once

#include <string>
#include <string_view>

namespace tarnvale::gtk {

inline constexpr const char* kAppScheme = "tarnvale";
inline constexpr const char* kAppOrigin = "tarnvale://localhost";

inline bool is_app_uri(std::string_view uri) {
  return uri == kAppOrigin || uri.starts_with(std::string(kAppOrigin) + "/");
}

inline std::string app_page_uri(std::string_view page) { return std::string(kAppOrigin) + "/" + std::string(page); }

}  // namespace tarnvale::gtk

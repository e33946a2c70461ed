// The one message the host sends to the web process extension: collect the page's JavaScript garbage
// now, since a closed tab leaves a large graph that the collector would otherwise keep for minutes.
#pragma once

namespace tarnvale::gtk {

inline constexpr const char* kReleaseMemoryMessage = "tarnvale-release-memory";
// The extension's folder beside the program file, in the build tree and in the installed program folder.
inline constexpr const char* kWebExtensionFolder = "web-extensions";

}  // namespace tarnvale::gtk

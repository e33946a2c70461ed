// Hands a file's folder to the file manager and a web page of the permitted website to the browser.
#pragma once

#include <string>

#include "commands/files/detached_launch.h"
#include "commands/files/outcome.h"

namespace tarnvale {

// Opens the folder that holds `path`; when nothing is at `path` any more, opens its parent folder.
// Whatever the parent is, it must be an existing folder: nothing else reaches the opener.
Status show_in_folder(const std::string& path, const Launcher& launch);

// Opens `url` when it is an http or https address on `allowed_domain` or one of its subdomains. The
// browser receives the parser's normalised text, which is exactly what was checked.
Status open_website(const std::string& url, const std::string& allowed_domain, const Launcher& launch);

}  // namespace tarnvale

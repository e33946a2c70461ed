// Starts a desktop helper program (xdg-open) without a shell and without waiting for it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "commands/files/outcome.h"

namespace tarnvale {

// argv[0] is looked up in PATH; every further entry reaches the program as exactly one argument.
// The failure text is the system's wording of why the program could not be started.
using Launcher = std::function<Status(const std::vector<std::string>& argv)>;

// Starts the program and reaps it in the background once it ends; its own later errors are not seen.
Status launch_detached(const std::vector<std::string>& argv);

}  // namespace tarnvale

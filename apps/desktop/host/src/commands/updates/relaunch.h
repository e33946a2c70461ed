// Starts the program again once this process has ended: a small waiting child holds the read end of a
// pipe whose write end only this process has; when the process ends the pipe closes and the child
// becomes the program. The new program therefore never meets the old one (single-instance lock,
// windows) still running.
#pragma once

#include <string>
#include <vector>

#include "commands/files/outcome.h"

namespace tarnvale {

// argv[0] is the program file to start. On success `hold_fd` is the write end: keep it open until the
// process ends (closing it early starts the program at once).
Status relaunch_after_exit(const std::vector<std::string>& argv, int& hold_fd);

}  // namespace tarnvale

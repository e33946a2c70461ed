// The program's start-up: its folder, the platform facilities, the document named on the command line,
// the shared state, the command dispatcher and the application context, then the window event loop.
#pragma once

#include <string>
#include <vector>

namespace tarnvale {

// Returns when the last window has closed (status 0) or the page has ended the process (its status).
// Fatal start-up faults end the process with status 101.
int run(const std::vector<std::string>& arguments);

}  // namespace tarnvale

// The commands that carry documents between windows: the document named at start, tab payloads
// handed from one window to another, the window under the cursor and new document windows.
#pragma once

#include "core/command.h"

namespace tarnvale {

void add_window_commands(CommandTable& table);

}  // namespace tarnvale

// Reads representations of the desktop's CLIPBOARD selection on an X connection of its own. It runs
// on the calling thread (the clipboard reader gives it one of its own, so the windows' main loop stays
// free, also to answer when this program owns the clipboard). Each representation is given up on as
// soon as the bytes offered pass its cap: a large one comes in chunks (the INCR transfer), and the
// chunks are counted as they arrive, so a hostile owner costs no more than the cap and the time it
// took to send that much.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/command.h"

namespace tarnvale::gtk {

struct TargetRequest {
  std::string target;  // an X target name: "UTF8_STRING", "text/html", "image/png" ...
  std::size_t cap = 0;
};

struct SelectionPart {
  enum class State { absent, read, too_large } state = State::absent;
  Bytes bytes;
};

struct SelectionRead {
  // False when the display could not be opened or the owner did not answer before the time limit.
  bool answered = false;
  std::vector<SelectionPart> parts;  // one per request, in their order
};

// The owner's targets are read first; `choose` turns them into the requests to read.
using ChooseTargets = std::function<std::vector<TargetRequest>(const std::vector<std::string>& targets)>;

SelectionRead read_clipboard_selection(const std::string& display_name, const ChooseTargets& choose,
                                       std::chrono::milliseconds limit);

}  // namespace tarnvale::gtk

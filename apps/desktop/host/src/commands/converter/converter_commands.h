// Registers dwg_to_dxf.
//
// A conversion can take up to a minute, so it runs off the window thread: the body takes its argument,
// hands the work to one background worker (conversions stay one at a time, in call order) and returns
// with the reply still open; the worker's result is posted back to the window thread, which settles
// the reply there. What this needs of the dispatcher:
//   - a body may return without settling its reply (the reply is settled later, exactly once), and
//   - `post_to_main`, which runs a function on the window thread's event loop.
// Without `post_to_main` the conversion runs synchronously inside the body.
#pragma once

#include <cstddef>
#include <functional>

#include "commands/converter/dwg_to_dxf.h"
#include "core/command.h"

namespace tarnvale {

using MainThreadPoster = std::function<void(std::function<void()>)>;

struct ConverterCommandOptions {
  ConverterSettings settings = default_converter_settings();
  MainThreadPoster post_to_main;
  // Conversions running or waiting at once; each holds its drawing (up to the size limit) in memory,
  // so a page that asks for more is told to wait.
  std::size_t queue_limit = 4;
};

void add_converter_commands(CommandTable& table, ConverterCommandOptions options = {});

}  // namespace tarnvale

// Every module's commands, added to one table through one function.
#pragma once

#include <memory>

#include "commands/converter/converter_commands.h"
#include "commands/files/folder_provider.h"
#include "commands/files/handed_out_paths.h"
#include "core/command.h"

namespace tarnvale {

struct HostCommandSettings {
  // The program data folder ("data"), for the settings files.
  FolderProvider program_data;
  // The per-user application-data folder, for assets, the package key and conversions.
  FolderProvider app_data;
  // Runs a function from the window event loop; empty: long work runs inside the call.
  MainThreadPoster post_to_main;
  // The paths the file commands accept; none: an empty set of their own.
  std::shared_ptr<HandedOutPaths> handed_out;
};

// The folders of this installation; `post_to_main` is left for the caller to give.
HostCommandSettings default_host_command_settings();

void add_host_commands(CommandTable& table, const HostCommandSettings& settings);

}  // namespace tarnvale

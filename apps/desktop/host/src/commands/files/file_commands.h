// Registers read_file_bytes, write_file_bytes, read_app_data, write_app_data, rename_file,
// show_in_folder and open_website.
#pragma once

#include <string>

#include "commands/files/detached_launch.h"
#include "commands/files/folder_provider.h"
#include "core/command.h"

namespace tarnvale {

struct FileCommandOptions {
  // The program data folder ("data" beside the program file), created on demand by start-up code.
  FolderProvider program_data;
  // Domain that open_website may open, with its subdomains.
  std::string allowed_domain;
  Launcher launch = launch_detached;
};

// The installation's allowed domain and the real opener; the caller supplies the program data folder.
FileCommandOptions default_file_command_options(FolderProvider program_data);

void add_file_commands(CommandTable& table, FileCommandOptions options);

}  // namespace tarnvale

// Registers read_file_bytes, asset_import, write_file_bytes, read_app_data, write_app_data,
// rename_file, show_in_folder and open_website.
#pragma once

#include <memory>
#include <string>

#include "commands/files/detached_launch.h"
#include "commands/files/folder_provider.h"
#include "commands/files/handed_out_paths.h"
#include "core/command.h"
#include "tarnvale/build_config.h"

namespace tarnvale {

struct FileCommandOptions {
  // The program data folder ("data") for the settings files, asked on every settings call.
  FolderProvider program_data;
  // Domain that open_website may open, with its subdomains.
  std::string allowed_domain = build_config::kWebsiteDomain;
  Launcher launch = launch_detached;
  // The only paths read_file_bytes, asset_import, write_file_bytes and rename_file accept; none: an
  // empty set, so every path is refused until the host hands one out.
  std::shared_ptr<HandedOutPaths> handed_out;
  // The per-user application-data folder whose asset store asset_import writes to.
  FolderProvider asset_folder;
};

void add_file_commands(CommandTable& table, FileCommandOptions options = {});

}  // namespace tarnvale

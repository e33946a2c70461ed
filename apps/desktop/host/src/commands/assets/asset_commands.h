// Registers asset_read, asset_write, asset_write_bytes and local_secret.
#pragma once

#include "commands/files/folder_provider.h"
#include "core/command.h"

namespace tarnvale {

// `app_data` is the per-user application-data folder (default_application_data_folder() in the program).
void add_asset_commands(CommandTable& table, FolderProvider app_data);

}  // namespace tarnvale

// Registers asset_read, asset_write, asset_write_bytes and local_secret.
#pragma once

#include "commands/assets/application_data_folder.h"
#include "commands/files/folder_provider.h"
#include "core/command.h"

namespace tarnvale {

// `app_data` is the per-user application-data folder; an empty one means the installation's.
void add_asset_commands(CommandTable& table, FolderProvider app_data = default_application_data_folder());

}  // namespace tarnvale

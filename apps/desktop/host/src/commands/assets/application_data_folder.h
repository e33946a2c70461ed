// The per-user application-data folder: $XDG_DATA_HOME/<identifier>, by default
// ~/.local/share/<identifier>. It holds the asset store, the converter's "tmp" and the package key.
#pragma once

#include <filesystem>
#include <string>

#include "commands/files/folder_provider.h"
#include "commands/files/outcome.h"

namespace tarnvale {

// Resolves and creates the folder (missing folders are made 0700). `xdg_data_home` and `home` are the
// environment's values or null; a relative XDG_DATA_HOME is ignored, as the XDG rules ask.
Outcome<std::filesystem::path> application_data_folder(const char* xdg_data_home, const char* home,
                                                       const std::string& identifier);

// Creates `folder` and its missing parents with mode 0700, and gives an existing `folder` of the user
// mode 0700; the failure text is the system's wording, or the refusal of another user's folder.
Status create_private_folders(const std::filesystem::path& folder);

// The folder of this installation, from the process environment.
FolderProvider default_application_data_folder();

}  // namespace tarnvale

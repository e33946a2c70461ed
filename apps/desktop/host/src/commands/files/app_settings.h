// Named settings files "<name>.json" in the program data folder.
#pragma once

#include <string>
#include <string_view>

#include "commands/files/folder_provider.h"
#include "commands/files/outcome.h"

namespace tarnvale {

// Letters, digits, "-" and "_" only (ASCII), at least one character.
bool is_valid_settings_name(std::string_view name);

// The file's text, or the empty text when no such settings file exists.
Outcome<std::string> read_app_data(const FolderProvider& program_data, const std::string& name);

Status write_app_data(const FolderProvider& program_data, const std::string& name, const std::string& text);

}  // namespace tarnvale

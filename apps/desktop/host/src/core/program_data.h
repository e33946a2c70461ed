// The program data folder ("data", for settings and the version file).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tarnvale {

// A folder, or the Chinese sentence that says why there is none.
struct FolderResult {
  std::optional<std::filesystem::path> folder;
  std::string error;
  explicit operator bool() const { return folder.has_value(); }
};

// Where the program data folder may live. Filled from the running process by `current_program_location`;
// tests fill it themselves.
struct ProgramLocation {
  std::optional<std::filesystem::path> program_file;
  std::string program_file_error;      // the system's text when program_file is empty
  std::filesystem::path config_home;   // $XDG_CONFIG_HOME, or ~/.config
  std::string identifier;
};

ProgramLocation current_program_location();

// "data" beside the program file when that folder can be written (portable and build-tree runs),
// otherwise <config home>/<identifier>/data. Created, with its parents, on every call.
FolderResult program_data_dir(const ProgramLocation& location);
FolderResult program_data_dir();

// Writes the version text into "app-version.txt" of `folder`, replacing what was there, with no line end.
bool write_version_file(const std::filesystem::path& folder, const std::string& version);

}  // namespace tarnvale

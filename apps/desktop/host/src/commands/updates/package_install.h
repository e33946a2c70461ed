// Puts a verified update package into place. The package is a zip archive of the installation's
// files (the program file and "version.txt" at its top). It is unpacked into a staging folder beside
// the installation, checked, given a copy of the folders the installation keeps across updates, and
// only then swapped with the installation in one rename. Whatever fails before the swap removes the
// staging folder and leaves the installation as it was.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "commands/files/outcome.h"
#include "core/command.h"

namespace tarnvale {

struct InstallLayout {
  std::filesystem::path installation;  // the folder holding the program file
  std::string program_name;            // the program file's name inside it
  std::vector<std::string> kept_folders{"data"};  // carried over from the old installation
};

// The failure is a Chinese cause, without a subject. `version` is what the package's "version.txt"
// must say.
Status install_update_package(const Bytes& package, const InstallLayout& layout, const std::string& version);

}  // namespace tarnvale

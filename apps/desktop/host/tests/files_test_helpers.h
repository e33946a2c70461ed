// Small file helpers for the file, package, asset and converter command tests, over the shared
// temporary folder of the host tests.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/command.h"
#include "support/temp_folder.h"

namespace tarnvale::testing {

inline std::filesystem::path operator/(const TempFolder& folder, const std::string& name) { return folder.path() / name; }

inline void write_text(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

inline Bytes bytes_of(const std::string& text) { return Bytes(text.begin(), text.end()); }

inline std::string read_text(const std::filesystem::path& path) { return TempFolder::read(path); }

inline std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

inline unsigned mode_of(const std::filesystem::path& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

}  // namespace tarnvale::testing

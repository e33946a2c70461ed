/*
 * Finds and creates the folder for the program's settings and writes the version file.
 * current_program_location gathers the facts from the process and its environment, and
 * program_data_dir decides from those facts and the state of the disk. Failures come back as
 * values and not as exceptions.
 */
#include "core/program_data.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "tarnvale/build_config.h"

namespace tarnvale {

namespace {

// An unset and an empty HOME both fall back to the root folder.
std::filesystem::path home_folder() {
  const char* home = std::getenv("HOME");
  return home && *home ? std::filesystem::path(home) : std::filesystem::path("/");
}

std::filesystem::path xdg_folder(const char* variable, const char* fallback_below_home) {
  const char* value = std::getenv(variable);
  // The XDG rules ignore relative values.
  if (value && *value == '/') return std::filesystem::path(value);
  return home_folder() / fallback_below_home;
}

// Making an entry in a folder takes search permission as well as write permission.
bool can_write(const std::filesystem::path& folder) { return ::access(folder.c_str(), W_OK | X_OK) == 0; }

FolderResult make_folder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return {std::nullopt, "创建设置目录失败：" + error.message()};
  return {folder, {}};
}

}  // namespace

ProgramLocation current_program_location() {
  ProgramLocation location;
  std::error_code error;
  auto file = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    location.program_file_error = error.message();
  } else {
    location.program_file = file;
  }
  location.config_home = xdg_folder("XDG_CONFIG_HOME", ".config");
  location.identifier = build_config::kIdentifier;
  return location;
}

FolderResult program_data_dir(const ProgramLocation& location) {
  if (!location.program_file) return {std::nullopt, "找不到程序目录：" + location.program_file_error};
  const std::filesystem::path program_folder = location.program_file->parent_path();
  if (program_folder.empty()) return {std::nullopt, "找不到程序目录"};
  const std::filesystem::path beside = program_folder / "data";
  std::error_code error;
  // An existing "data" is judged by itself, otherwise the folder it would be made in. A read-only
  // /opt/app/data therefore leads to the config home even when /opt/app can be written.
  if (std::filesystem::is_directory(beside, error) ? can_write(beside) : can_write(program_folder)) {
    return make_folder(beside);
  }
  return make_folder(location.config_home / location.identifier / "data");
}

FolderResult program_data_dir() { return program_data_dir(current_program_location()); }

// The folder must exist already, since opening the stream creates none.
bool write_version_file(const std::filesystem::path& folder, const std::string& version) {
  std::ofstream out(folder / "app-version.txt", std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(version.data(), static_cast<std::streamsize>(version.size()));
  // Flushing before the test brings out write errors, such as a full disk, that buffering would
  // hide until the stream closes.
  return static_cast<bool>(out.flush());
}

}  // namespace tarnvale

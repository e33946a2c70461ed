/*
 * Maps a settings name to a file in the folder the provider gives on each call, and reads or
 * writes that file whole. Reader and writer both start at settings_path, whose failure text they
 * pass on unchanged; later failures get a prefix that names the operation.
 */
#include "commands/files/app_settings.h"

#include <sys/stat.h>

#include <cerrno>

#include "commands/files/file_io.h"
#include "commands/files/system_error_text.h"
#include "commands/files/unicode_text.h"

namespace tarnvale {

namespace fs = std::filesystem;

namespace {

constexpr const char* kInvalidName = "非法的设置文件名";

bool is_name_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Checks the name before the folder is asked for, so an invalid name touches nothing on disk.
Outcome<fs::path> settings_path(const FolderProvider& program_data, const std::string& name) {
  if (!is_valid_settings_name(name)) return Outcome<fs::path>::failure(kInvalidName);
  auto folder = program_data();
  if (!folder.ok()) return folder;
  return folder.value() / (name + ".json");
}

}  // namespace

bool is_valid_settings_name(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    // A dot or slash fails here, so "../x" cannot lead out of the folder.
    if (!is_name_character(c)) return false;
  }
  return true;
}

Outcome<std::string> read_app_data(const FolderProvider& program_data, const std::string& name) {
  auto path = settings_path(program_data, name);
  if (!path.ok()) return Outcome<std::string>::failure(path.error());
  struct stat st {};
  // Only ENOENT counts as empty settings. lstat still sees a dangling link, which therefore goes
  // on to the read and fails there instead of passing for an absent file.
  if (::lstat(path.value().c_str(), &st) != 0 && errno == ENOENT) return std::string();
  auto content = read_whole_file(path.value());
  if (!content.ok()) return Outcome<std::string>::failure("读取设置失败：" + content.error());
  std::string text(content.value().begin(), content.value().end());
  if (!is_valid_utf8(text)) return Outcome<std::string>::failure("读取设置失败：文件内容不是有效的 UTF-8 文本");
  return text;
}

Status write_app_data(const FolderProvider& program_data, const std::string& name, const std::string& text) {
  auto path = settings_path(program_data, name);
  if (!path.ok()) return Status::failure(path.error());
  // The size is passed along, so a NUL inside the text does not cut it short.
  auto written = write_file_atomically(path.value(), reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  if (!written.ok()) return Status::failure("保存设置失败：" + written.error());
  return {};
}

}  // namespace tarnvale

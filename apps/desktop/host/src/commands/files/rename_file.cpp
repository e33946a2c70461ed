#include "commands/files/rename_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string_view>

#include "commands/files/file_io.h"
#include "commands/files/system_error_text.h"
#include "commands/files/unicode_text.h"
#include "core/document_path.h"

namespace tarnvale {

namespace fs = std::filesystem;

const char* const kRefusedNameCharactersMessage = "文件名不能包含 \\ / : * ? \" < > |";
const char* const kRefusedLeadingDotMessage = "文件名不能以 . 开头：以 . 开头的是隐藏文件或配置文件";

namespace {

constexpr std::string_view kRefusedCharacters = "\\/:*?\"<>|";

bool something_exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// The folder holding `path`, or nullopt for the root (or an empty path), which has none.
std::optional<fs::path> parent_folder(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty() || path == "/") return std::nullopt;
  return fs::path(path).parent_path();
}

// Moves `from` to `to` only when nothing is at `to`, in one step that another process cannot race.
int rename_without_replacing(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL) return errno;
  // The file system does not know RENAME_NOREPLACE: a hard link never replaces an existing name.
  struct stat st {};
  if (::lstat(from.c_str(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EINVAL;
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  if (::unlink(from.c_str()) != 0) {
    const int error_number = errno;
    ::unlink(to.c_str());
    return error_number;
  }
  return 0;
}

}  // namespace

Outcome<std::string> rename_file(const std::string& named_path, const std::string& new_name, HandedOutPaths* handed_out) {
  const std::string name = trim_unicode_whitespace(new_name);
  if (name.empty()) return Outcome<std::string>::failure("文件名不能为空");
  // A NUL would cut the name short at the system call; it is as unusable as the nine characters.
  if (name.find_first_of(kRefusedCharacters) != std::string::npos || holds_nul(name)) {
    return Outcome<std::string>::failure(kRefusedNameCharactersMessage);
  }
  // A page that went wrong must not turn a handed-out file into a start-up or configuration file
  // (".bash_profile", ".config"), nor name the folder itself ("." and "..").
  if (name.front() == '.') return Outcome<std::string>::failure(kRefusedLeadingDotMessage);
  const std::optional<std::string> handed = handed_out ? handed_out->find(named_path) : std::optional<std::string>(named_path);
  if (!handed) return Outcome<std::string>::failure(std::string("重命名失败：") + kNotHandedOutMessage);
  const std::string& path = *handed;
  if (holds_nul(path) || !something_exists(path)) return Outcome<std::string>::failure("文件不存在或已被移动");
  auto folder = parent_folder(path);
  if (!folder) return Outcome<std::string>::failure("路径不合法");
  const fs::path target = *folder / name;
  if (something_exists(target.string())) return Outcome<std::string>::failure("同目录下已有同名文件");
  if (int error_number = rename_without_replacing(path, target); error_number != 0) {
    if (error_number == EEXIST) return Outcome<std::string>::failure("同目录下已有同名文件");
    return Outcome<std::string>::failure("重命名失败：" + system_error_text(error_number));
  }
  if (handed_out && is_document_path(target.string())) handed_out->add(target.string());
  return to_valid_utf8(target.string());
}

}  // namespace tarnvale

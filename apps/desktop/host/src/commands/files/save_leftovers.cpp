#include "commands/files/save_leftovers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "commands/files/unique_fd.h"

namespace tarnvale {

namespace fs = std::filesystem;

namespace {

bool ends_with_ignoring_case(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  return std::equal(ending.begin(), ending.end(), text.end() - static_cast<std::ptrdiff_t>(ending.size()),
                    [](char lower, char c) { return std::tolower(static_cast<unsigned char>(c)) == lower; });
}

bool all_of(std::string_view text, bool (*accepted)(char)) {
  return !text.empty() && std::all_of(text.begin(), text.end(), accepted);
}

bool lower_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool decimal(char c) { return c >= '0' && c <= '9'; }

// The writer's random suffix: six random bytes in hexadecimal, or the pid and a counter.
bool is_save_suffix(std::string_view suffix) {
  if (suffix.size() == 12 && all_of(suffix, lower_hex)) return true;
  const auto dash = suffix.find('-');
  return dash != std::string_view::npos && all_of(suffix.substr(0, dash), decimal) &&
         all_of(suffix.substr(dash + 1), decimal);
}

}  // namespace

bool names_a_document(std::string_view file_name) {
  return ends_with_ignoring_case(file_name, ".tv") || ends_with_ignoring_case(file_name, ".tvx");
}

bool is_save_leftover_name(std::string_view name, std::string_view document_name) {
  if (document_name.empty() || name.size() < document_name.size() + 6 || name.front() != '.') return false;
  name.remove_prefix(1);
  if (name.substr(0, document_name.size()) != document_name) return false;
  name.remove_prefix(document_name.size());
  if (name.substr(0, 5) != ".tmp-") return false;
  return is_save_suffix(name.substr(5));
}

std::size_t remove_save_leftovers(const fs::path& path) {
  const std::string document_name = path.filename().string();
  if (!names_a_document(document_name)) return 0;
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  UniqueFd folder_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder_fd.get() < 0) return 0;
  DIR* listing = ::fdopendir(::dup(folder_fd.get()));
  if (listing == nullptr) return 0;
  std::size_t removed = 0;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (!is_save_leftover_name(name, document_name)) continue;
    // Judged and removed through the folder's descriptor: the name cannot be swapped for a link or
    // moved to another folder in between.
    struct stat st {};
    if (::fstatat(folder_fd.get(), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    if (::unlinkat(folder_fd.get(), entry->d_name, 0) == 0) ++removed;
  }
  ::closedir(listing);
  return removed;
}

}  // namespace tarnvale

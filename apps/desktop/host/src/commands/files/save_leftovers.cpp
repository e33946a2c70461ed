/*
 * Clears temporary files that earlier saves of one document left beside it. The document's name is
 * checked first, then its folder is listed and each entry must pass the name test before its type
 * and owner are looked at. Failing to open or list the folder counts as nothing removed.
 */
#include "commands/files/save_leftovers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "commands/files/file_io.h"
#include "commands/files/unique_fd.h"

namespace tarnvale {

namespace fs = std::filesystem;

namespace {

// `ending` must be lowercase, since only the characters of `text` are folded. The length test
// keeps the iterator arithmetic inside `text`.
bool ends_with_ignoring_case(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  return std::equal(ending.begin(), ending.end(), text.end() - static_cast<std::ptrdiff_t>(ending.size()),
                    [](char lower, char c) { return std::tolower(static_cast<unsigned char>(c)) == lower; });
}

}  // namespace

bool names_a_document(std::string_view file_name) {
  return ends_with_ignoring_case(file_name, ".tv") || ends_with_ignoring_case(file_name, ".tvx");
}

bool is_save_leftover_name(std::string_view name, std::string_view document_name) {
  // The atomic writer's own temporary name for exactly this document, nothing looser.
  if (document_name.empty() || name.size() < document_name.size() + 6 || name.front() != '.') return false;
  if (name.substr(1, document_name.size()) != document_name) return false;
  // For "a.tv" the suffix starts at 1 + 4 + 5 = 10. A dot from there on means another document's
  // file: ".a.tv.tmp-b.tv.tmp-0123" belongs to "a.tv.tmp-b.tv".
  const std::size_t suffix = 1 + document_name.size() + 5;
  if (name.substr(1 + document_name.size(), 5) != ".tmp-" || name.find('.', suffix) != std::string_view::npos) {
    return false;
  }
  return is_atomic_write_temporary_name(name);
}

std::size_t remove_save_leftovers(const fs::path& path) {
  const std::string document_name = path.filename().string();
  if (!names_a_document(document_name)) return 0;
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  UniqueFd folder_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder_fd.get() < 0) return 0;
  // closedir also closes the descriptor the listing was made from, so it gets a duplicate;
  // folder_fd stays open for fstatat and unlinkat.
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
    // In a shared folder another user's file may bear a matching name; it is left alone.
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    if (::unlinkat(folder_fd.get(), entry->d_name, 0) == 0) ++removed;
  }
  ::closedir(listing);
  return removed;
}

}  // namespace tarnvale

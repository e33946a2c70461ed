/*
 * Finds the per-user data folder from environment values, falling back to the password database,
 * and makes sure it exists with private access before returning it. A failure at any step comes
 * back as text, not as an exception.
 */
#include "commands/assets/application_data_folder.h"

#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "commands/files/system_error_text.h"
#include "core/private_entry.h"
#include "tarnvale/build_config.h"

namespace tarnvale {

namespace fs = std::filesystem;

// Walks down from the root: for /home/u/x it tries "/", "/home", "/home/u" and "/home/u/x", and
// goes on past each one that is already a directory.
Status create_private_folders(const fs::path& folder) {
  fs::path built;
  for (const fs::path& part : folder) {
    built /= part;
    if (::mkdir(built.c_str(), 0700) == 0) continue;
    // Saved at once, because the stat call below may overwrite errno.
    const int error_number = errno;
    struct stat st {};
    if (error_number == EEXIST && ::stat(built.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
    // EEXIST gets this far only when the entry isn't a reachable directory, so it is reported as
    // ENOTDIR.
    return Status::failure(system_error_text(error_number == EEXIST ? ENOTDIR : error_number));
  }
  // A folder that was already there keeps the user's data too: it is made private again, or refused
  // when it is not the user's.
  if (auto refusal = make_private(folder, 0700, ::getuid())) return Status::failure(*refusal);
  return {};
}

Outcome<fs::path> application_data_folder(const char* xdg_data_home, const char* home, const std::string& identifier) {
  fs::path base;
  if (xdg_data_home != nullptr && xdg_data_home[0] == '/') {
    base = xdg_data_home;
  } else {
    std::string home_text = home != nullptr ? home : "";
    if (home_text.empty()) {
      if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        home_text = entry->pw_dir;
      }
    }
    if (home_text.empty() || home_text[0] != '/') {
      return Outcome<fs::path>::failure("找不到用户数据目录：未设置 HOME");
    }
    base = fs::path(home_text) / ".local" / "share";
  }
  const fs::path folder = base / identifier;
  Status created = create_private_folders(folder);
  if (!created.ok()) return Outcome<fs::path>::failure("创建用户数据目录失败：" + created.error());
  return folder;
}

FolderProvider default_application_data_folder() {
  // The environment is read on each call of the provider, not when it is made.
  return [] {
    return application_data_folder(::getenv("XDG_DATA_HOME"), ::getenv("HOME"), build_config::kIdentifier);
  };
}

}  // namespace tarnvale

#include "core/runtime_folder.h"

#include <errno.h>
#include <sys/stat.h>

#include <cstring>

#include "core/private_entry.h"

namespace tarnvale {

std::string private_runtime_folder(const char* xdg_runtime_dir, const std::string& fallback_root, uid_t uid,
                                   std::string& error) {
  if (xdg_runtime_dir && *xdg_runtime_dir == '/') return xdg_runtime_dir;
  const std::string folder = fallback_root + "/tarnvale-" + std::to_string(uid);
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    error = "cannot create " + folder + ": " + std::strerror(errno);
    return {};
  }
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0) {
    error = "cannot inspect " + folder + ": " + std::strerror(errno);
    return {};
  }
  // Someone else's folder, a link or a folder others can enter could let them answer in our place.
  // A folder of ours that others could enter is closed again.
  if (!S_ISDIR(info.st_mode)) {
    error = folder + " is not a private folder of this user";
    return {};
  }
  if (auto refusal = make_private(folder, 0700, uid)) {
    error = *refusal;
    return {};
  }
  return folder;
}

}  // namespace tarnvale

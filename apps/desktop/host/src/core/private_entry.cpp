#include "core/private_entry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tarnvale {

std::string owned_by_another_user_text(const std::filesystem::path& path) {
  return path.string() + " 属于另一个用户，为安全起见不使用它";
}

std::optional<std::string> make_private(const std::filesystem::path& path, mode_t mode, uid_t uid) {
  // Through one descriptor, so the entry that is checked is the one whose mode is set. O_PATH needs no
  // read permission, which a file made 0200 by mistake would deny.
  const int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
  if (fd < 0) return std::string(std::strerror(errno));
  struct stat st {};
  std::optional<std::string> refusal;
  if (::fstat(fd, &st) != 0) {
    refusal = std::strerror(errno);
  } else if (st.st_uid != uid) {
    refusal = owned_by_another_user_text(path);
  } else if ((st.st_mode & 07777) != mode) {
    // fchmod does not take O_PATH descriptors; the /proc link names exactly this entry.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::chmod(self.c_str(), mode) != 0 && ::chmod(path.c_str(), mode) != 0) refusal = std::strerror(errno);
  }
  ::close(fd);
  return refusal;
}

}  // namespace tarnvale

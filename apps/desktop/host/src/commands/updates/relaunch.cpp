#include "commands/updates/relaunch.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace tarnvale {

Status relaunch_after_exit(const std::vector<std::string>& argv, int& hold_fd) {
  if (argv.empty() || argv.front().empty()) return Status::failure("无法重新启动程序：不知道程序文件的位置");
  std::vector<char*> raw;
  for (const std::string& arg : argv) raw.push_back(const_cast<char*>(arg.c_str()));
  raw.push_back(nullptr);

  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
    return Status::failure("无法重新启动程序：" + std::generic_category().message(errno));
  }
  // Double fork: the waiting child belongs to no one here and is never left as a zombie.
  const pid_t first = ::fork();
  if (first < 0) {
    const int error = errno;
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    return Status::failure("无法重新启动程序：" + std::generic_category().message(error));
  }
  if (first == 0) {
    // Only async-signal-safe calls from here on.
    ::setsid();
    if (::fork() != 0) ::_exit(0);
    const int wait_fd = pipe_fds[0];
    ::close(pipe_fds[1]);
    char byte;
    while (true) {
      const ssize_t got = ::read(wait_fd, &byte, 1);
      if (got == 0) break;
      if (got < 0 && errno != EINTR) break;
    }
    ::close(wait_fd);
    // Descriptors the old process left inheritable (its lock, its sockets) must not reach the new one.
    ::close_range(3, ~0U, 0);
    ::execv(raw[0], raw.data());
    ::_exit(127);
  }
  ::close(pipe_fds[0]);
  int status = 0;
  while (::waitpid(first, &status, 0) < 0 && errno == EINTR) {
  }
  hold_fd = pipe_fds[1];
  return {};
}

}  // namespace tarnvale

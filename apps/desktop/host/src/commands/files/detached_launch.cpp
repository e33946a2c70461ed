#include "commands/files/detached_launch.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "commands/files/file_io.h"
#include "commands/files/system_error_text.h"

extern char** environ;

namespace tarnvale {

Status launch_detached(const std::vector<std::string>& argv) {
  if (argv.empty()) return Status::failure(system_error_text(EINVAL));
  std::vector<char*> raw;
  for (const std::string& arg : argv) {
    if (holds_nul(arg)) return Status::failure(system_error_text(EINVAL));
    raw.push_back(const_cast<char*>(arg.c_str()));
  }
  raw.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The helper needs no input from us; it keeps our standard output and error for its own messages.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, raw[0], &actions, nullptr, raw.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return Status::failure(system_error_text(rc));
  // Reap the helper when it ends so it does not stay behind as a zombie.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return {};
}

}  // namespace tarnvale

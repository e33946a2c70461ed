// Runs a check in a child process, for tests that must change process-wide limits or identity
// (file-size limits, another user) without touching the test runner itself.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace tarnvale::testing {

// The child's exit code: 0 when `check` held, 1 when it did not, 2 when the set-up failed.
inline int exit_code_of_child(const std::function<bool()>& set_up, const std::function<bool()>& check) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (!set_up()) ::_exit(2);
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Files written by the child may not grow past `bytes`; a write past it fails instead of killing it.
inline std::function<bool()> file_size_limit(rlim_t bytes) {
  return [bytes] {
    ::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit {bytes, bytes};
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  };
}

// Root may write anything: act as an ordinary user when running as root.
inline bool act_as_ordinary_user() {
  return ::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0);
}

}  // namespace tarnvale::testing

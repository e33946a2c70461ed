/*
 * Runs the sandbox launcher once with the probe's arguments and turns the outcome into either
 * nothing or a cause in words. The child's error output comes back through a pipe that is read
 * until it closes or the time limit passes; then the child is reaped and its exit status decides.
 * The call blocks its thread meanwhile. web_sandbox_refusal wraps such a cause in the sentence for
 * the user.
 */
#include "core/web_sandbox_probe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace tarnvale {

namespace {

constexpr std::size_t kKeptOutput = 16 * 1024;

// The last non-empty line, without its line end.
std::string last_line(const std::string& text) {
  std::size_t end = text.find_last_not_of("\r\n \t");
  if (end == std::string::npos) return {};
  const std::size_t start = text.find_last_of('\n', end);
  // For "a\nbwrap: no\n" end is 10 and start is 1, so 9 characters from index 2 are kept: "bwrap:
  // no".
  return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

}  // namespace

std::string web_sandbox_refusal(const std::string& cause) {
  return "the web-process sandbox cannot start (" + cause + "); start tarnvale with " + kNoWebSandboxFlag +
         " to run its pages without it";
}

std::optional<std::string> web_sandbox_problem(const SandboxProbe& probe) {
  if (::access(probe.program.c_str(), X_OK) != 0) {
    return probe.program + " cannot be run: " + std::strerror(errno);
  }
  int pipe_fds[2];
  // Close-on-exec keeps both pipe ends out of the launched program; the duplicate made as
  // descriptor 2 below does not inherit the flag and stays open.
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return std::string("no pipe for the sandbox check: ") + std::strerror(errno);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
  std::vector<std::string> argv_text = {probe.program};
  argv_text.insert(argv_text.end(), probe.arguments.begin(), probe.arguments.end());
  std::vector<char*> argv;
  // The pointers refer into argv_text, which must not change from here until the spawn.
  for (std::string& text : argv_text) argv.push_back(text.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, probe.program.c_str(), &actions, nullptr, argv.data(), environ);
  // The parent's write end is closed as well: while it stayed open, reading would never reach end
  // of file.
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  if (spawned != 0) {
    ::close(pipe_fds[0]);
    // posix_spawn returns its error number instead of setting errno.
    return probe.program + " cannot be run: " + std::strerror(spawned);
  }

  // Error output until the launcher closes it, within the time limit.
  std::string output;
  const auto deadline = std::chrono::steady_clock::now() + probe.time_limit;
  bool timed_out = false;
  for (;;) {
    // Recomputed on each pass, so neither output arriving in pieces nor an interrupted poll
    // extends the limit.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timed_out = true;
      break;
    }
    pollfd wait_for{pipe_fds[0], POLLIN, 0};
    const int ready = ::poll(&wait_for, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      // Zero from poll means the time ran out; a negative value is an error, and the exit status
      // is still consulted.
      timed_out = ready == 0;
      break;
    }
    char buffer[4096];
    const ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    output.append(buffer, static_cast<std::size_t>(n));
    // Drops the oldest bytes, since only the last line is used: 18000 bytes lose their first 1616.
    if (output.size() > kKeptOutput) output.erase(0, output.size() - kKeptOutput);
  }
  ::close(pipe_fds[0]);
  if (timed_out) ::kill(child, SIGKILL);
  int status = 0;
  // Reaps the child after a kill too, so that no zombie remains.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (timed_out) return probe.program + " did not finish within " + std::to_string(probe.time_limit.count() / 1000) + " s";
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return std::nullopt;
  std::string cause = last_line(output);
  if (cause.empty()) {
    // A silent launcher is described by how it ended.
    cause = WIFSIGNALED(status) ? probe.program + " ended by signal " + std::to_string(WTERMSIG(status))
                                : probe.program + " failed with status " + std::to_string(WEXITSTATUS(status));
  }
  return cause;
}

}  // namespace tarnvale

#include "commands/converter/converter_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "commands/files/file_io.h"
#include "commands/files/system_error_text.h"
#include "commands/files/unicode_text.h"
#include "commands/files/unique_fd.h"

extern char** environ;

namespace tarnvale {

namespace {

using Clock = std::chrono::steady_clock;

// Owns the started converter: whatever way the run ends, the process is killed if still running and
// reaped, so it never outlives the call nor stays behind as a zombie.
class ChildProcess {
 public:
  explicit ChildProcess(pid_t pid) : pid_(pid) {}
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() { kill_and_reap(); }

  // Non-blocking status query: true with the status when it has ended.
  bool poll_status(int& status, int& error_number) {
    for (;;) {
      const pid_t r = ::waitpid(pid_, &status, WNOHANG);
      if (r == pid_) {
        reaped_ = true;
        return true;
      }
      if (r == 0) return false;
      if (errno == EINTR) continue;
      error_number = errno;
      return false;
    }
  }

  void kill_and_reap() {
    if (reaped_) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
  }

 private:
  pid_t pid_;
  bool reaped_ = false;
};

// Collects standard error, keeping at most about twice `keep` bytes in memory.
class StderrTail {
 public:
  explicit StderrTail(std::size_t keep) : keep_(keep) {}
  // Reads what is there; false once the pipe has ended or failed.
  bool read_available(int fd) {
    char buffer[16384];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) {
        bytes_.append(buffer, static_cast<std::size_t>(n));
        if (bytes_.size() > 2 * keep_) {
          bytes_.erase(0, bytes_.size() - keep_);
          cut_ = true;
        }
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
      return false;  // end of the pipe, or a read error: keep what was read
    }
  }
  std::string text() const { return stderr_tail_text(bytes_, keep_, cut_); }

 private:
  std::size_t keep_;
  std::string bytes_;
  bool cut_ = false;
};

// Waits until `fd` is readable or `timeout` passes; true when reading should be tried.
bool wait_readable(int fd, std::chrono::milliseconds timeout) {
  pollfd entry{fd, POLLIN, 0};
  const int r = ::poll(&entry, 1, static_cast<int>(std::max<std::int64_t>(0, timeout.count())));
  return r > 0;
}

std::vector<std::string> merged_environment(const std::vector<std::string>& extra) {
  std::vector<std::string> out;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    bool replaced = false;
    for (const std::string& e : extra) replaced = replaced || e.substr(0, e.find('=')) == name;
    if (!replaced) out.push_back(text);
  }
  out.insert(out.end(), extra.begin(), extra.end());
  return out;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (std::string& t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

std::string stderr_tail_text(std::string_view bytes, std::size_t keep, bool cut_before) {
  std::string_view view = bytes;
  if (view.size() > keep) {
    view = view.substr(view.size() - keep);
    cut_before = true;
  }
  if (cut_before) view = skip_partial_leading_character(view);
  if (!is_valid_utf8(view)) return {};
  return std::string(view);
}

Outcome<ConverterEnd> run_converter(int program_fd, const std::string& program_name,
                                    const std::vector<std::string>& arguments,
                                    const std::vector<std::string>& extra_environment, const ConverterLimits& limits) {
  using Result = Outcome<ConverterEnd>;
  std::vector<std::string> argv_texts{program_name};
  argv_texts.insert(argv_texts.end(), arguments.begin(), arguments.end());
  std::vector<std::string> env_texts = merged_environment(extra_environment);
  for (const auto& t : argv_texts) {
    if (holds_nul(t)) return Result::failure(system_error_text(EINVAL));
  }
  std::vector<char*> argv = pointers(argv_texts);
  std::vector<char*> envp = pointers(env_texts);

  int stderr_pipe[2];
  if (::pipe2(stderr_pipe, O_CLOEXEC) != 0) return Result::failure(last_system_error_text());
  UniqueFd stderr_read(stderr_pipe[0]), stderr_write(stderr_pipe[1]);
  int exec_pipe[2];
  if (::pipe2(exec_pipe, O_CLOEXEC) != 0) return Result::failure(last_system_error_text());
  UniqueFd exec_read(exec_pipe[0]), exec_write(exec_pipe[1]);
  UniqueFd null_output(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  if (null_output.get() < 0) return Result::failure(last_system_error_text());

  const pid_t pid = ::fork();
  if (pid < 0) return Result::failure(last_system_error_text());
  if (pid == 0) {
    // Child: only async-signal-safe calls until the program runs.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    if (::dup2(null_output.get(), STDOUT_FILENO) < 0 || ::dup2(stderr_write.get(), STDERR_FILENO) < 0) {
      const int e = errno;
      (void)!::write(exec_write.get(), &e, sizeof e);
      ::_exit(127);
    }
    // A script converter is run by its interpreter through /dev/fd, which needs the descriptor open.
    ::fcntl(program_fd, F_SETFD, 0);
    ::fexecve(program_fd, argv.data(), envp.data());
    const int e = errno;
    (void)!::write(exec_write.get(), &e, sizeof e);
    ::_exit(127);
  }
  ChildProcess child(pid);
  stderr_write.reset();
  exec_write.reset();
  null_output.reset();

  // The exec pipe closes on a successful start and carries errno on a failed one.
  int exec_error = 0;
  ssize_t got;
  while ((got = ::read(exec_read.get(), &exec_error, sizeof exec_error)) < 0 && errno == EINTR) {
  }
  if (got == static_cast<ssize_t>(sizeof exec_error)) {
    child.kill_and_reap();
    return Result::failure(system_error_text(exec_error));
  }
  const auto started = Clock::now();
  const auto deadline = started + limits.time_limit;
  ::fcntl(stderr_read.get(), F_SETFL, O_NONBLOCK);
  StderrTail tail(limits.stderr_keep);
  bool stderr_open = true;

  ConverterEnd end;
  for (;;) {
    int status = 0, error_number = 0;
    if (child.poll_status(status, error_number)) {
      end.how = ConverterEnd::How::exited;
      end.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
      break;
    }
    if (error_number != 0) {
      end.how = ConverterEnd::How::status_failed;
      end.status_error = system_error_text(error_number);
      child.kill_and_reap();
      break;
    }
    if (limits.cancel != nullptr && limits.cancel->load()) {
      end.how = ConverterEnd::How::cancelled;
      child.kill_and_reap();
      break;
    }
    const auto now = Clock::now();
    if (now >= deadline) {
      end.how = ConverterEnd::How::timed_out;
      child.kill_and_reap();
      break;
    }
    const auto wait = std::min<std::chrono::milliseconds>(
        limits.poll_interval, std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
    if (stderr_open) {
      // Sleeps the poll interval unless standard error has something to read.
      const auto until = Clock::now() + wait;
      while (stderr_open && Clock::now() < until) {
        if (wait_readable(stderr_read.get(), std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()))) {
          stderr_open = tail.read_available(stderr_read.get());
        }
      }
    } else {
      std::this_thread::sleep_for(wait);
    }
  }

  // Drain what is left; bounded, since a process the converter started may keep the pipe open.
  const auto grace_end = Clock::now() + limits.stderr_grace;
  while (stderr_open) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(grace_end - Clock::now());
    if (left.count() <= 0) break;
    if (wait_readable(stderr_read.get(), left)) stderr_open = tail.read_available(stderr_read.get());
  }
  end.stderr_text = tail.text();
  return end;
}

}  // namespace tarnvale

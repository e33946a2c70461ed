// WebKitGTK runs each web page in a process confined by bubblewrap. Where bubblewrap cannot set up its
// confinement (no user namespaces, a /dev without the devices it binds), the web view dies at its
// first page with a library trap and no window. The host tries the same kind of confinement first and
// stops with a sentence that names the cause.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tarnvale {

// The command-line flag that runs the web processes without the sandbox. Never the default.
inline constexpr const char* kNoWebSandboxFlag = "--no-web-sandbox";

struct SandboxProbe {
  std::string program = "/usr/bin/bwrap";  // the launcher WebKitGTK uses
  // The namespaces, mounts and devices a web process is given, around a program that does nothing.
  std::vector<std::string> arguments = {"--die-with-parent", "--unshare-pid", "--unshare-uts", "--unshare-ipc",
                                        "--unshare-net",     "--ro-bind",     "/",             "/",
                                        "--dev",             "/dev",          "--proc",        "/proc",
                                        "--tmpfs",           "/tmp",          "--",            "/bin/true"};
  std::chrono::milliseconds time_limit{10000};
};

// None when the sandbox starts; otherwise its cause: the launcher's own last line of error output, or
// why the launcher could not be run.
std::optional<std::string> web_sandbox_problem(const SandboxProbe& probe = {});

// The sentence the host stops with.
std::string web_sandbox_refusal(const std::string& cause);

}  // namespace tarnvale

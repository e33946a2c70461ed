#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace PlintorTesting {

struct RunResult {
    int exitCode = -1;
    std::string standardOutput;
    std::string standardError;
};

inline std::string drain(int fd) {
    std::string out;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return out;
}

// Runs the real converter with exactly the given arguments; the environment is this process's
// without the converter's two variables, plus the given ones. With a file size limit the converter
// cannot write a file past that many bytes: a write beyond it fails as on a full disk.
inline RunResult runPlintor(const std::vector<std::string>& arguments,
                            const std::vector<std::pair<std::string, std::string>>& variables,
                            std::optional<rlim_t> fileSizeLimit = std::nullopt) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        if (text.rfind("TARNVALE_CONVERT_TOKEN=", 0) == 0 || text.rfind("PLINTOR_DEBUG=", 0) == 0) continue;
        environment.push_back(text);
    }
    for (const auto& [name, value] : variables) environment.push_back(name + "=" + value);

    std::vector<char*> argv{const_cast<char*>(PLINTOR_BINARY)};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    pid_t pid = 0;
    int spawned = 0;
    if (fileSizeLimit) {
        // No spawn attribute sets a limit: the child sets it itself between fork and exec, with
        // calls that are safe there only.
        pid = fork();
        if (pid == 0) {
            dup2(out[1], 1);
            dup2(err[1], 2);
            close(out[0]);
            close(err[0]);
            const struct rlimit limit {*fileSizeLimit, *fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
            signal(SIGXFSZ, SIG_IGN);
            execve(PLINTOR_BINARY, argv.data(), envp.data());
            _exit(127);
        }
        spawned = pid < 0 ? errno : 0;
    } else {
        spawned = posix_spawn(&pid, PLINTOR_BINARY, &actions, nullptr, argv.data(), envp.data());
    }
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    RunResult result;
    if (spawned != 0) {
        close(out[0]);
        close(err[0]);
        return result;
    }
    std::thread errorReader([&] { result.standardError = drain(err[0]); });
    result.standardOutput = drain(out[0]);
    errorReader.join();
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace PlintorTesting

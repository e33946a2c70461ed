// Converts every drawing of the hostile-input table with the real converter and prints, per case and
// over the table, the wall time and the peak memory (maximum resident set size) of the conversion.
// Not a test: nothing is asserted. Usage: plintor_hostile_bench [CORPUS]; CORPUS defaults to
// $TARNVALE_CORPUS, else ../shared/corpus.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HostileInputs.h"

extern char** environ;

namespace {

struct Measured {
    int exitCode = -1;
    double seconds = 0;
    long peakKiB = 0;
};

Measured convert(const std::string& input, const std::string& output) {
    const std::string token = "0123456789abcdef0123456789abcdef";
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        if (text.rfind("TARNVALE_CONVERT_TOKEN=", 0) == 0 || text.rfind("PLINTOR_DEBUG=", 0) == 0) continue;
        environment.push_back(text);
    }
    environment.push_back("TARNVALE_CONVERT_TOKEN=" + token);
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = PLINTOR_BINARY;
    std::vector<std::string> arguments{program, input, output, token};
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Measured measured;
    const auto started = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, PLINTOR_BINARY, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return measured;
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    measured.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    measured.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    measured.peakKiB = usage.ru_maxrss;  // kibibytes on Linux
    return measured;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path corpus = argc > 1 ? std::filesystem::path(argv[1]) : PlintorTesting::CorpusFolder();
    const auto table = PlintorTesting::BuildHostileInputs(corpus);
    if (table.empty()) {
        std::fprintf(stderr, "no drawing corpus at %s\n", corpus.c_str());
        return 2;
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("plintor-hostile-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string input = (folder / "damaged.dwg").string();
    const std::string output = (folder / "out.dxf").string();

    Measured worstTime;
    Measured worstMemory;
    std::string slowest;
    std::string largest;
    std::printf("%-64s %4s %10s %10s\n", "case", "exit", "seconds", "peak KiB");
    for (const auto& entry : table) {
        std::ofstream(input, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(entry.bytes.data()), static_cast<std::streamsize>(entry.bytes.size()));
        std::filesystem::remove(output);
        const Measured m = convert(input, output);
        std::printf("%-64s %4d %10.3f %10ld\n", entry.name.c_str(), m.exitCode, m.seconds, m.peakKiB);
        if (m.seconds > worstTime.seconds) worstTime = m, slowest = entry.name;
        if (m.peakKiB > worstMemory.peakKiB) worstMemory = m, largest = entry.name;
    }
    std::filesystem::remove_all(folder);
    std::printf("\n%zu cases\nworst time:  %.3f s (%s)\npeak memory: %ld KiB (%s)\n", table.size(), worstTime.seconds,
                slowest.c_str(), worstMemory.peakKiB, largest.c_str());
    return 0;
}

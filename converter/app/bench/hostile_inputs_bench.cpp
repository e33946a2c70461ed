// The converter under hostile input, run as the desktop application runs it (the real program, one
// process per drawing). Two parts:
//  1. the table of damaged drawings the tests use: per case the exit status, wall time and peak
//     memory (maximum resident set size);
//  2. a fixed, seeded set of corpus mutants (10,240 by default): each exit-0 output is checked for a
//     well-formed DXF (structure, handles, model space, no control bytes, no NaN or infinity), each
//     message text for lines of valid UTF-8; the counts of crashes, timeouts and malformed outputs
//     and the worst CPU time and peak memory are printed.
// Not a test, and no timing is asserted; it exits 1 when a mutant crashed, timed out or gave a
// malformed output, and keeps those mutants in a findings folder.
// Usage: plintor_hostile_bench [--mutants N] [--jobs J] [--timeout SECONDS] [CORPUS]
// CORPUS defaults to $TARNVALE_CORPUS, else ../shared/corpus.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DxfNumberScan.h"
#include "DxfStructureCheck.h"
#include "HostileInputs.h"
#include "MessageCheck.h"

// Starts the converter as a child process on damaged drawings and reports how it ended, how long
// it took and how much memory it used. main makes sure that the corpus yields a table, then
// runTable goes through it one entry at a time and runMutants spreads the mutants over threads.
// Both measure through convert and pass files through one temporary folder that main removes at
// the end. Each worker has its own file names there; the workers share an atomic index and a tally
// under a lock. Findings go to a second folder, which stays.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// The defaults describe a run that never started. runMutants counts such a run as a crash, because
// -1 is none of the statuses it accepts. A child ended by a signal has exitCode -1 too, but with
// signal set.
struct Measured {
    int exitCode = -1;
    int signal = 0;
    bool timedOut = false;
    double seconds = 0;     // wall time
    double cpuSeconds = 0;  // user and system time
    long peakKiB = 0;
};

// Copies the environment of the bench without the two variables, so that an inherited token or
// debug setting cannot affect the runs, then adds the given token.
std::vector<std::string> converterEnvironment(const std::string& token) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        // The "=" belongs to the compared prefix, so a variable whose name merely begins the same
        // way is kept.
        if (text.rfind("TARNVALE_CONVERT_TOKEN=", 0) == 0 || text.rfind("PLINTOR_DEBUG=", 0) == 0) continue;
        environment.push_back(text);
    }
    environment.push_back("TARNVALE_CONVERT_TOKEN=" + token);
    return environment;
}

// Runs the converter on input with its standard error going to errors; a run past the timeout is killed.
Measured convert(const std::string& input, const std::string& output, const std::string& errors, double timeout) {
    // The statics are set up once, by the first call, and C++ makes the other threads wait for it.
    // envp points into the strings of environment, which must therefore not change afterwards.
    static const std::string token = "0123456789abcdef0123456789abcdef";
    static std::vector<std::string> environment = converterEnvironment(token);
    static std::vector<char*> envp = [] {
        std::vector<char*> pointers;
        for (auto& entry : environment) pointers.push_back(entry.data());
        pointers.push_back(nullptr);
        return pointers;
    }();
    std::string program = PLINTOR_BINARY;
    std::vector<std::string> arguments{program, input, output, token};
    // Points into the strings of arguments, so that vector must not change until the child is
    // spawned. posix_spawn needs the closing null pointer.
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // Truncated on each run, so messages of the previous drawing are not taken for those of this
    // one.
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    Measured measured;
    const auto started = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, PLINTOR_BINARY, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return measured;
    int status = 0;
    struct rusage usage {};
    // Polls so that the time limit can be applied while the child runs. wait4 reports the usage of
    // this one child, which a total over all children could not give with several running at once.
    for (;;) {
        if (wait4(pid, &status, WNOHANG, &usage) == pid) break;
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() > timeout) {
            kill(pid, SIGKILL);
            // Waits without WNOHANG, since the kill takes effect a little later. This collects the
            // child, so that no zombie stays, and fills in its usage.
            wait4(pid, &status, 0, &usage);
            measured.timedOut = true;
            break;
        }
        usleep(500);
    }
    // The child is looked at about every half millisecond, so the wall time can be too long by
    // about that much.
    measured.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    measured.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // A run killed for its time ends with SIGKILL and so has a signal as well. Callers have to
    // look at timedOut before they call it a crash.
    measured.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    // Whole seconds and microseconds are added up separately: 1.9 s of user and 0.3 s of system
    // time give 1 + 1200000 / 1e6 = 2.2 s.
    measured.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                          static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    measured.peakKiB = usage.ru_maxrss;  // kibibytes on Linux
    return measured;
}

// A file that cannot be opened reads as empty text, so a missing output goes to the checks as an
// empty drawing.
std::string readAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void writeAll(const fs::path& path, const PlintorTesting::HostileBytes& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void runTable(const fs::path& corpus, const fs::path& folder, double timeout) {
    const auto table = PlintorTesting::BuildHostileInputs(corpus);
    const std::string input = (folder / "damaged.dwg").string();
    const std::string output = (folder / "out.dxf").string();
    const std::string errors = (folder / "errors.txt").string();
    Measured worstTime;
    Measured worstMemory;
    std::string slowest;
    std::string largest;
    std::printf("%-64s %4s %10s %10s\n", "case", "exit", "seconds", "peak KiB");
    for (const auto& entry : table) {
        writeAll(input, entry.bytes);
        // A leftover output of the previous case must not pass for the result of this one.
        // Removing a file that is not there is no error.
        fs::remove(output);
        const Measured m = convert(input, output, errors, timeout);
        std::printf("%-64s %4d %10.3f %10ld\n", entry.name.c_str(), m.exitCode, m.seconds, m.peakKiB);
        // The comma puts both assignments under the condition. On a tie the earlier case stays.
        if (m.seconds > worstTime.seconds) worstTime = m, slowest = entry.name;
        if (m.peakKiB > worstMemory.peakKiB) worstMemory = m, largest = entry.name;
    }
    std::printf("\n%zu cases\nworst time:  %.3f s (%s)\npeak memory: %ld KiB (%s)\n", table.size(), worstTime.seconds,
                slowest.c_str(), worstMemory.peakKiB, largest.c_str());
}

// Workers change the tally only while they hold lock. Once they are joined it is read without it.
struct MutantTally {
    std::mutex lock;
    std::map<int, std::size_t> exits;
    std::size_t crashes = 0;
    std::size_t timeouts = 0;
    std::size_t malformed = 0;
    std::size_t badMessages = 0;
    Measured worstCpu;
    Measured worstMemory;
    std::string slowest;
    std::string largest;
};

// Whether every mutant converted or failed cleanly.
bool runMutants(const fs::path& corpus, const fs::path& folder, std::size_t count, unsigned jobs, double timeout) {
    const std::vector<std::string> sourceNames = PlintorTesting::MutantSources(corpus);
    std::vector<PlintorTesting::HostileBytes> sources;
    for (const std::string& name : sourceNames) sources.push_back(PlintorTesting::ReadCorpusFile(corpus / name));
    // Without drawings the remainder by sources.size() below would divide by zero.
    if (sources.empty()) {
        std::printf("\nno corpus mutants: %s lists no drawings\n", (corpus / "MANIFEST.tsv").c_str());
        return true;
    }
    // Only a name for now: the folder is made with the first finding, so a run without any leaves
    // none behind.
    const fs::path findings = fs::temp_directory_path() / ("plintor-hostile-findings-" + std::to_string(getpid()));
    MutantTally tally;
    std::atomic<std::size_t> next{0};
    const auto started = std::chrono::steady_clock::now();
    const auto worker = [&](unsigned number) {
        const fs::path input = folder / ("mutant-" + std::to_string(number) + ".dwg");
        const fs::path output = folder / ("mutant-" + std::to_string(number) + ".dxf");
        const fs::path errors = folder / ("mutant-" + std::to_string(number) + ".txt");
        // The atomic increment gives each index to one worker, and a worker stops at the first
        // index past the end.
        for (std::size_t index; (index = next++) < count;) {
            // Takes the drawings in turn: with 3 of them, index 7 uses drawing 1. The mutant is
            // made from the index and its drawing, whichever thread gets it, so the number of jobs
            // does not change the set.
            const std::size_t source = index % sources.size();
            const PlintorTesting::HostileMutant mutant = PlintorTesting::MutantOf(index, sourceNames[source], sources[source]);
            writeAll(input, mutant.bytes);
            fs::remove(output);
            const Measured m = convert(input.string(), output.string(), errors.string(), timeout);
            std::string fault;
            // 0, 1 and 3 are the statuses accepted as a proper end. Timeouts are left out because
            // the bench's own kill ended them.
            const bool crashed = !m.timedOut && (m.signal != 0 || (m.exitCode != 0 && m.exitCode != 1 && m.exitCode != 3));
            if (m.timedOut) {
                fault = "timed out";
            } else if (crashed) {
                fault = m.signal ? "ended by signal " + std::to_string(m.signal) : "exit " + std::to_string(m.exitCode);
            } else if (m.exitCode == 0) {
                const std::string dxf = readAll(output);
                // The first fault found is the one reported; numbers are looked at only when the
                // structure is sound.
                if (const auto structure = PlintorTesting::FirstStructureFault(dxf)) {
                    fault = "malformed output, line " + std::to_string(structure->line) + ": " + structure->what;
                } else if (const auto number = PlintorTesting::FirstNonFiniteNumber(dxf)) {
                    fault = "malformed output, line " + std::to_string(number->line) + ": not a finite number";
                }
            }
            // The messages are checked however the run ended. This is done before the lock is
            // taken, so workers do not wait for each other's checks.
            const std::string messages = PlintorTesting::MessageTextFault(readAll(errors));
            // Held to the end of the round, so it also covers the copy and the printing, and the
            // lines of two findings cannot mix.
            std::lock_guard<std::mutex> hold(tally.lock);
            // Runs that timed out or ended by a signal are all counted under -1.
            ++tally.exits[m.exitCode];
            if (m.timedOut) ++tally.timeouts;
            if (crashed) ++tally.crashes;
            if (!fault.empty() && !m.timedOut && !crashed) ++tally.malformed;
            if (!messages.empty()) ++tally.badMessages;
            // A timed-out run would only show the limit as its CPU time, so it is left out here.
            // Its peak memory still counts below.
            if (!m.timedOut && m.cpuSeconds > tally.worstCpu.cpuSeconds) tally.worstCpu = m, tally.slowest = mutant.name;
            if (m.peakKiB > tally.worstMemory.peakKiB) tally.worstMemory = m, tally.largest = mutant.name;
            if (!fault.empty() || !messages.empty()) {
                fs::create_directories(findings);
                const fs::path kept = findings / ("mutant-" + std::to_string(index) + ".dwg");
                // Has to happen within this round, because the worker overwrites its input file
                // with the next mutant.
                fs::copy_file(input, kept, fs::copy_options::overwrite_existing);
                const std::string what = fault + (fault.empty() || messages.empty() ? "" : "; ") +
                                         (messages.empty() ? "" : "messages: " + messages);
                std::printf("finding: %s: %s (%s)\n", mutant.name.c_str(), what.c_str(), kept.c_str());
                std::fflush(stdout);
            }
        }
    };
    std::vector<std::thread> workers;
    // Each thread gets its own copy of the lambda, but the captures are references to the locals
    // here. All threads must be joined before the tally is read and before the function returns.
    for (unsigned number = 0; number < jobs; ++number) workers.emplace_back(worker, number);
    for (auto& thread : workers) thread.join();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::printf("\n%zu corpus mutants of %zu drawings (seed 20261217, %u at a time, %.0f s)\n", count, sources.size(),
                jobs, wall);
    std::printf("exit statuses:");
    for (const auto& [status, number] : tally.exits) std::printf(" %d: %zu", status, number);
    std::printf("\ncrashes: %zu\ntimeouts: %zu (over %.0f s)\nmalformed outputs: %zu\nmalformed messages: %zu\n",
                tally.crashes, tally.timeouts, timeout, tally.malformed, tally.badMessages);
    std::printf("worst CPU time: %.3f s (%s)\npeak memory: %ld KiB (%s)\n", tally.worstCpu.cpuSeconds,
                tally.slowest.c_str(), tally.worstMemory.peakKiB, tally.largest.c_str());
    if (tally.crashes || tally.timeouts || tally.malformed || tally.badMessages) {
        std::printf("the mutants of the findings are kept in %s\n", findings.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t mutants = 10240;
    unsigned jobs = 4;
    double timeout = 60;
    fs::path corpus = PlintorTesting::CorpusFolder();
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--mutants" && i + 1 < argc) {
            mutants = std::strtoul(argv[++i], nullptr, 10);
        } else if (argument == "--jobs" && i + 1 < argc) {
            // At least one worker: 0, or text that is no number, becomes 1. With no worker, no
            // mutant would run and the result would still look good.
            jobs = static_cast<unsigned>(std::max(1ul, std::strtoul(argv[++i], nullptr, 10)));
        } else if (argument == "--timeout" && i + 1 < argc) {
            timeout = std::strtod(argv[++i], nullptr);
        } else {
            corpus = argument;
        }
    }
    // Built only to see whether there is anything to run; runTable builds its own. Status 2 keeps
    // a missing corpus apart from findings, which give 1.
    if (PlintorTesting::BuildHostileInputs(corpus).empty()) {
        std::fprintf(stderr, "no drawing corpus at %s (set TARNVALE_CORPUS): neither the table nor the mutants can be made\n",
                     corpus.c_str());
        return 2;
    }
    // The process id keeps benches that run at the same time out of each other's files.
    const fs::path folder = fs::temp_directory_path() / ("plintor-hostile-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    runTable(corpus, folder, timeout);
    const bool clean = runMutants(corpus, folder, mutants, jobs, timeout);
    fs::remove_all(folder);
    return clean ? 0 : 1;
}

#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace PlintorTesting {

// The drawing corpus: TARNVALE_CORPUS, else the folder beside the repository.
inline std::filesystem::path corpusFolder() {
    const char* configured = std::getenv("TARNVALE_CORPUS");
    return configured && *configured ? std::filesystem::path(configured) : std::filesystem::path("../shared/corpus");
}

// The reference DXF the corpus keeps beside a drawing: the drawing's name ending in ".ref.dxf".
inline std::filesystem::path referenceDxfOf(const std::filesystem::path& drawing) {
    std::filesystem::path reference = drawing;
    reference.replace_extension(".ref.dxf");
    return reference;
}

// Runs one of the independent reader's scripts (beside check_dxf.py) over the given files and returns
// the JSON it prints; a "missing" member holds what it printed instead, or why it could not start.
// Without `withErrors` what the script writes to its error stream is dropped rather than kept.
inline nlohmann::json runCheckScript(const std::string& script, const std::vector<std::string>& files, bool withErrors = true) {
    std::string command = std::string(TARNVALE_PYTHON) + " '" +
                          (std::filesystem::path(TARNVALE_DXF_CHECK_SCRIPT).parent_path() / script).string() + "'";
    for (const std::string& file : files) command += " '" + file + "'";
    command += withErrors ? " 2>&1" : " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return {{"missing", "cannot start " + command}};
    std::string out;
    char buffer[4096];
    while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
    try {
        return nlohmann::json::parse(out);
    } catch (const std::exception&) {
        return {{"missing", out}};
    }
}

// The general findings over a DXF file (see check_dxf.py); a "read_error" member when the reader
// refused the file, "missing" when it cannot be started.
inline nlohmann::json checkDxf(const std::string& path) { return runCheckScript("check_dxf.py", {path}); }

inline bool dxfCheckerAvailable() {
    std::ifstream python(TARNVALE_PYTHON);
    if (!python) return false;
    const std::string command = std::string(TARNVALE_PYTHON) + " -c 'import ezdxf' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

}  // namespace PlintorTesting

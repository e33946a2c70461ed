#pragma once

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace PlintorTesting {

// Runs the independent reader over a DXF file and returns its findings (see check_dxf.py); a
// "read_error" member when it refused the file, "missing" when the reader cannot be started.
inline nlohmann::json checkDxf(const std::string& path) {
    const std::string command =
        std::string(TARNVALE_PYTHON) + " " + TARNVALE_DXF_CHECK_SCRIPT + " '" + path + "' 2>&1";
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

inline bool dxfCheckerAvailable() {
    std::ifstream python(TARNVALE_PYTHON);
    if (!python) return false;
    const std::string command = std::string(TARNVALE_PYTHON) + " -c 'import ezdxf' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

}  // namespace PlintorTesting

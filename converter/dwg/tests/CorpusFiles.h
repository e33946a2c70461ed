/*
 * Locates test drawings on disk and loads them whole. The root holds one folder per version name,
 * the drawings are taken from those folders, and the path of a drawing's reference DXF is derived
 * from its own.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace corpus {

namespace fs = std::filesystem;

inline fs::path root() {
    // An empty variable counts as unset; the fallback is relative to the working directory.
    const char* env = std::getenv("TARNVALE_CORPUS");
    return env != nullptr && *env != '\0' ? fs::path(env) : fs::path("../shared/corpus");
}

inline std::vector<fs::path> drawings(const std::vector<std::string>& versions) {
    std::vector<fs::path> files;
    for (const auto& version : versions) {
        const fs::path folder = root() / version;
        // A version without a folder adds nothing, so the list can come back empty.
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".dwg") files.push_back(entry.path());
        }
    }
    // Directory iteration has no specified order; sorting keeps runs repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

inline std::vector<std::uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, not an error.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The reference DXF written beside a drawing, when there is one.
inline fs::path referenceOf(const fs::path& drawing) {
    fs::path reference = drawing;
    // For example "a.dwg" becomes "a.ref.dxf"; whether that file exists is left to the caller.
    reference.replace_extension(".ref.dxf");
    return reference;
}

}  // namespace corpus

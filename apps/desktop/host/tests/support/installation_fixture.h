// A small installation in a temporary folder (program file, converter, version file, settings), a way
// to build update packages for it, and a snapshot of a folder tree to show that a refused update
// changed nothing.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "commands/package/zip_writer.h"
#include "commands/updates/package_install.h"
#include "zip_headers.h"
#include "temp_folder.h"

namespace tarnvale::testing {

using Tree = std::map<std::string, std::string>;  // relative path -> content ("<dir>" for folders)

inline Tree snapshot(const std::filesystem::path& root) {
  Tree tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string name = std::filesystem::relative(entry.path(), root).string();
    tree[name] = entry.is_directory() ? "<dir>" : TempFolder::read(entry.path());
  }
  return tree;
}

inline Bytes zip_of(const std::vector<std::pair<std::string, std::string>>& entries) {
  ZipWriter writer;
  for (const auto& [name, content] : entries) writer.add(name, Bytes(content.begin(), content.end()));
  return writer.finish();
}

// What the archives of other zip tools carry and ours never writes: another Unix mode for an entry
// (in the upper half of its external attributes), or a recorded size that differs from its real one.
inline Bytes with_unix_mode(Bytes zip, const std::string& name, std::uint32_t mode) {
  zip_headers::put32(zip, zip_headers::records_of(zip, name).first + 38, mode << 16);
  return zip;
}

inline Bytes with_recorded_size(Bytes zip, const std::string& name, std::uint32_t size) {
  const auto [central, local] = zip_headers::records_of(zip, name);
  zip_headers::put32(zip, central + 24, size);
  zip_headers::put32(zip, local + 22, size);
  return zip;
}

struct Installation {
  TempFolder parent;
  std::filesystem::path folder = parent.path() / "tarnvale";

  Installation() {
    parent.write("tarnvale/tarnvale", "old program");
    parent.write("tarnvale/plintor", "old converter");
    parent.write("tarnvale/version.txt", "0.1.26");
    parent.write("tarnvale/data/ui-settings.json", "{\"kept\":true}");
  }

  InstallLayout layout() const { return InstallLayout{folder, "tarnvale", {"data"}}; }

  // The folders beside the installation: only the installation itself once an update has ended.
  std::vector<std::string> neighbours() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(parent.path())) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  static Bytes package(const std::string& version, const std::string& program = "new program") {
    return zip_of({{"tarnvale", program}, {"plintor", "new converter"}, {"version.txt", version + "\n"},
                   {"lib/", ""}, {"lib/helper.txt", "helper"}});
  }
};

}  // namespace tarnvale::testing

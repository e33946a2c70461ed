// Writes zip archives in memory with fixed entry options, so the same entries always give the same bytes:
// deflate at level 6 (level 0, deflate's stored blocks, for pictures and zips, already compressed), 1980-01-01 00:00:00, made by Unix 4.5, mode 0o100644, no comments, no extra fields
// (except the ZIP64 offset of an entry that starts at 4 GiB or later).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "commands/files/outcome.h"
#include "core/command.h"

namespace tarnvale {

class ZipWriter {
 public:
  // Adds one entry; fails for a repeated name or an entry of 4 GiB or more.
  Status add(const std::string& name, const std::uint8_t* data, std::size_t size);
  Status add(const std::string& name, const Bytes& data) { return add(name, data.data(), data.size()); }
  // Appends the central directory and the end record and hands over the archive.
  Bytes finish();

 private:
  struct Entry {
    std::string name;
    std::uint32_t crc = 0;
    std::uint64_t compressed = 0;
    std::uint64_t uncompressed = 0;
    std::uint64_t offset = 0;
  };
  Bytes out_;
  std::vector<Entry> entries_;
  std::set<std::string> names_;
};

}  // namespace tarnvale

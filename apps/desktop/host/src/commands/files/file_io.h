// Whole-file reads and writes that never destroy the previous content of a file on failure.
#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string_view>

#include "commands/files/folder_provider.h"
#include "commands/files/outcome.h"
#include "core/command.h"

namespace tarnvale {

// Paths come from JSON text; a NUL would silently cut them short at the system call.
bool holds_nul(std::string_view text);

// Writes all of `data` to `fd`, retrying short and interrupted writes; false with errno set on failure.
bool write_all(int fd, const std::uint8_t* data, std::size_t size);

// Reads a whole regular file (or any readable file) into memory. The failure text is the system's
// wording of the cause. `limit` bounds what is read; a longer file fails with `too_large_text`.
Outcome<Bytes> read_whole_file(const std::filesystem::path& path,
                               std::size_t limit = std::numeric_limits<std::size_t>::max(),
                               std::string_view too_large_text = {});

// The first `count` bytes of a regular file (all of it when shorter), with read_whole_file's refusals.
Outcome<Bytes> read_file_head(const std::filesystem::path& path, std::size_t count);

struct AtomicWriteOptions {
  // Mode of a file that did not exist before (the umask applies); an existing file keeps its mode.
  unsigned new_file_mode = 0666;
  // Refuse to replace anything that already exists at the target (the first writer wins).
  bool keep_existing = false;
  // Give the file exactly new_file_mode, also when it replaces one with another mode (secrets).
  bool exact_mode = false;
  // Where the old content of a file rewritten in place waits until the write is done; empty: the
  // application-data folder's "write-backups".
  FolderProvider in_place_backups;
};

// True for the names of this writer's temporary files: "." + the target's name + ".tmp-" + twelve
// lower-case hexadecimal digits (or, without a random source, "<pid>-<counter>").
bool is_atomic_write_temporary_name(std::string_view name);

// Writes `data` to a temporary file in the target's folder, flushes it to disk and renames it over the
// target, so a failure at any point leaves the old file as it was and no temporary file behind.
// A symbolic link as target is followed: the file it names is replaced, the link stays. A file that the
// caller may not write is refused, as writing into it would be. A writable file in a folder where no
// temporary file may be made is written in place, the only way it can be saved, once a copy of its old
// content is safe in the in-place backup folder (see in_place_backup.h); without that copy it is refused.
// With keep_existing, an existing target is left alone and the call succeeds.
Status write_file_atomically(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size,
                             const AtomicWriteOptions& options = {});

inline Status write_file_atomically(const std::filesystem::path& path, const Bytes& data,
                                    const AtomicWriteOptions& options = {}) {
  return write_file_atomically(path, data.data(), data.size(), options);
}

}  // namespace tarnvale

// A file that can only be rewritten in place (a writable file in a folder the user may not write) is
// never left half old, half new: its old content is first copied, with a record of what the write will
// leave there, into a folder of the host's own; the copy goes once the new content is on disk. The next
// start puts back a copy whose file does not hold the recorded new content.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "commands/files/folder_provider.h"
#include "commands/files/outcome.h"

namespace tarnvale {

// The folder of the copies, inside the application-data folder.
inline constexpr const char* kInPlaceBackupFolderName = "write-backups";

// <application data>/write-backups, created 0700 when asked for.
FolderProvider default_in_place_backup_folder();

// Copies `target` and writes its record into `backups`, then rewrites `target` with `data`, then
// removes the copy. Refused, with `target` untouched, when the copy cannot be made. The failure text is
// the system's wording of the cause.
Status write_in_place_with_backup(const std::filesystem::path& target, const std::uint8_t* data, std::size_t size,
                                  const std::filesystem::path& backups);

struct InterruptedWrite {
  std::filesystem::path target;
  bool restored = false;               // false: the copy could not be put back and is kept
  std::filesystem::path kept_copy;     // where the old content waits when it was not restored
};

// Settles the copies that writes of ended processes left in `backups`: a file that holds its recorded
// new content is kept and its copy removed; any other is given its old content back. Gives the files
// that were put back, or could not be. Copies of processes that still run are left alone.
std::vector<InterruptedWrite> recover_interrupted_writes(const std::filesystem::path& backups,
                                                         const std::function<bool(pid_t)>& is_running);

// The one sentence that tells the user which files were put back; empty when there are none.
std::string interrupted_writes_notice(const std::vector<InterruptedWrite>& writes);

}  // namespace tarnvale

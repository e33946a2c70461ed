// What an earlier run that ended mid-write left in the host's own folders, settled at start: files an
// in-place write left broken get their old content back, and the temporary files of the host's writers
// (the atomic writer's, the conversions', the converter's partial results) are removed. Only those
// exact names are touched, and never those of a process that still runs where the name tells it.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

#include "commands/converter/leftover_files.h"
#include "commands/files/folder_provider.h"

namespace tarnvale {

// `program_data` holds the settings files; `app_data` the assets, the package key, "tmp" and the copies
// of in-place writes. Gives the sentence that tells the user which files were put back, or empty.
std::string clean_up_after_earlier_runs(const FolderProvider& program_data, const FolderProvider& app_data,
                                        const std::function<bool(pid_t)>& is_running = process_runs);

}  // namespace tarnvale

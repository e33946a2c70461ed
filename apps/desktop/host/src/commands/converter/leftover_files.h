// A host that was killed during a conversion (or a print, where its file could not be made without a
// name) leaves its temporary files behind; the next start removes them.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "commands/files/folder_provider.h"

namespace tarnvale {

// The decimal nanoseconds since the epoch: with the pid, what keeps temporary file names apart.
std::string temporary_file_stamp();

// True for "dwg-<pid>-<stamp>.dwg", "dxf-<pid>-<stamp>.dxf" and "print-<pid>-<stamp>.spool" (decimal
// numbers), giving the pid.
bool is_conversion_file_name(std::string_view name, pid_t& pid);

// True for the hidden file the converter writes its result into before renaming it over the output
// "dxf-<pid>-<stamp>.dxf": "." + that name + "." + six letters or digits; gives the pid.
bool is_converter_partial_output_name(std::string_view name, pid_t& pid);

// Removes the hidden partial result the converter left beside `output` when it was stopped mid-write.
void remove_converter_partial_output(const std::filesystem::path& output);

// Whether a process of that id runs (one of another user counts).
bool process_runs(pid_t pid);

// Removes the conversion files (and the converter's partial results) in `tmp` whose process no longer
// runs (a second instance may share the folder and be converting right now); other names are never
// touched. Gives how many were removed.
std::size_t remove_leftover_conversion_files(const std::filesystem::path& tmp,
                                             const std::function<bool(pid_t)>& is_running);

// The same for the "tmp" folder of the application-data folder, when there is one.
std::size_t remove_leftover_conversion_files(const FolderProvider& app_data);

}  // namespace tarnvale

// Whole-file reads and writes of the files the user picked in a dialog.
#pragma once

#include <string>

#include "commands/files/outcome.h"
#include "core/command.h"

namespace tarnvale {

Outcome<Bytes> read_file_bytes(const std::string& path);

// Replaces the file atomically: a failed write leaves the previous document intact.
Status write_file_bytes(const std::string& path, const Bytes& data);

}  // namespace tarnvale

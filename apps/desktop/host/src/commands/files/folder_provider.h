// A folder that is created on demand and may fail with its own sentence (the program data folder,
// the per-user application-data folder).
#pragma once

#include <filesystem>
#include <functional>

#include "commands/files/outcome.h"

namespace tarnvale {

using FolderProvider = std::function<Outcome<std::filesystem::path>()>;


}  // namespace tarnvale

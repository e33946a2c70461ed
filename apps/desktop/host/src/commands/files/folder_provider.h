// A folder that is created on demand and may fail with its own sentence (the program data folder,
// the per-user application-data folder).
#pragma once

#include <filesystem>
#include <functional>

#include "commands/files/outcome.h"
#include "core/program_data.h"

namespace tarnvale {

using FolderProvider = std::function<Outcome<std::filesystem::path>()>;

// The desktop layer's folder answer as an outcome; no folder and no text means there is none at all.
inline Outcome<std::filesystem::path> folder_outcome(const FolderResult& result) {
  if (result.folder) return *result.folder;
  return Outcome<std::filesystem::path>::failure(result.error.empty() ? "找不到程序数据目录" : result.error);
}

}  // namespace tarnvale

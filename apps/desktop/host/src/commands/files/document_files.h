// Whole-file reads and writes of the files the user picked in a dialog.
#pragma once

#include <cstddef>
#include <string>

#include "commands/files/outcome.h"
#include "core/command.h"

namespace tarnvale {

// Documents and packages stay far below this; a larger file (or a device that claims to be one) is
// refused by its size before a byte of it is read.
inline constexpr std::size_t kDocumentReadLimit = std::size_t{1} << 30;

// A picture picked for insertion: as large as the print takes one, far above a real photograph or scan.
inline constexpr std::size_t kPictureReadLimit = std::size_t{256} << 20;

// `too_large` replaces the sentence for a file over `limit` ("文件过大（超过 N MB）" after "读取文件失败：").
Outcome<Bytes> read_file_bytes(const std::string& path, std::size_t limit = kDocumentReadLimit,
                               const std::string& too_large = {});

// Replaces the file atomically: a failed write leaves the previous document intact.
Status write_file_bytes(const std::string& path, const Bytes& data);

}  // namespace tarnvale

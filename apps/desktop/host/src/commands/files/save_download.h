// save_download: a file the page made (an exported workbook, a colour scheme) reaches the user
// through the native save dialog, and the host writes it where the user chose. The page names only
// the proposed file name, never a folder, so it cannot write anywhere the user did not pick.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/command.h"

namespace tarnvale {

// The proposed name reduced to its last path segment; none when nothing usable is left.
std::optional<std::string> download_file_name(std::string_view proposed);

void add_save_download_command(CommandTable& table);

}  // namespace tarnvale

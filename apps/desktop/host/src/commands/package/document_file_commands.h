// Registers save_document_file and open_document_file.
#pragma once

#include <memory>

#include "commands/files/folder_provider.h"
#include "commands/files/handed_out_paths.h"
#include "core/command.h"

namespace tarnvale {

struct DocumentFileCommandOptions {
  // The only paths the commands accept (as read_file_bytes and write_file_bytes do).
  std::shared_ptr<HandedOutPaths> handed_out;
  // The per-user application-data folder whose asset store the packages' assets come from and go to.
  FolderProvider asset_folder;
};

void add_document_file_commands(CommandTable& table, DocumentFileCommandOptions options);

}  // namespace tarnvale

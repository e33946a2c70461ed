/*
 * Builds the default folder settings and hands a finished set of settings to the modules that fill
 * the command table. The folders travel as functions, so a folder that can't be had shows up as a
 * failed outcome when a provider is called, not while the settings are built. Between the two
 * calls the start-up code sets the main-loop poster and the handed-out paths, which the defaults
 * leave empty.
 */
#include "commands/all_commands.h"

#include "commands/assets/application_data_folder.h"
#include "commands/assets/asset_commands.h"
#include "commands/files/file_commands.h"
#include "commands/files/save_download.h"
#include "commands/package/document_file_commands.h"
#include "commands/print/print_document.h"
#include "commands/windows/window_commands.h"
#include "core/program_data.h"

namespace tarnvale {

HostCommandSettings default_host_command_settings() {
  HostCommandSettings settings;
  settings.program_data = []() -> Outcome<std::filesystem::path> {
    FolderResult folder = program_data_dir();
    if (!folder) return Outcome<std::filesystem::path>::failure(folder.error);
    return *folder.folder;
  };
  settings.app_data = default_application_data_folder();
  return settings;
}

// The fallback set is made once, before either options struct: with one set per module, a path
// added through one would be unknown to the other.
void add_host_commands(CommandTable& table, const HostCommandSettings& settings) {
  // Each module adds its own commands here, one call per module.
  // The file and document commands accept the same handed-out paths.
  auto handed_out = settings.handed_out ? settings.handed_out : std::make_shared<HandedOutPaths>();
  FileCommandOptions files;
  files.program_data = settings.program_data;
  files.handed_out = handed_out;
  files.asset_folder = settings.app_data;
  add_file_commands(table, std::move(files));
  DocumentFileCommandOptions documents;
  documents.handed_out = handed_out;
  documents.asset_folder = settings.app_data;
  add_document_file_commands(table, std::move(documents));
  add_asset_commands(table, settings.app_data);
  ConverterCommandOptions converter;
  converter.settings.app_data = settings.app_data;
  converter.post_to_main = settings.post_to_main;
  add_converter_commands(table, converter);
  add_window_commands(table);
  add_save_download_command(table);
  add_print_commands(table, settings.app_data);
}

}  // namespace tarnvale

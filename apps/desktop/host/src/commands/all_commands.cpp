#include "commands/all_commands.h"

#include "commands/assets/asset_commands.h"
#include "commands/converter/converter_commands.h"
#include "commands/files/file_commands.h"
#include "commands/package/package_commands.h"
#include "commands/windows/window_commands.h"

namespace tarnvale {

void add_host_commands(CommandTable& table) {
  // Each module adds its own commands here, one call per module.
  add_window_commands(table);
  add_file_commands(table);
  add_package_commands(table);
  add_asset_commands(table);
  add_converter_commands(table);
}

}  // namespace tarnvale

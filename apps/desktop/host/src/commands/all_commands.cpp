#include "commands/all_commands.h"

#include "commands/windows/window_commands.h"

namespace tarnvale {

void add_host_commands(CommandTable& table) {
  // Each module adds its own commands here, one call per module.
  add_window_commands(table);
}

}  // namespace tarnvale

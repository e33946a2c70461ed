#include "commands/all_commands.h"

namespace tarnvale {

void add_host_commands(CommandTable& table) {
  // Each module adds its own commands here, one call per module.
  (void)table;
}

}  // namespace tarnvale

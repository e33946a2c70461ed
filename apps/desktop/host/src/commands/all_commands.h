// Every module's commands, added to one table through one function.
#pragma once

#include "core/command.h"

namespace tarnvale {

void add_host_commands(CommandTable& table);

}  // namespace tarnvale

// Registers zip_package and unzip_package.
#pragma once

#include "core/command.h"

namespace tarnvale {

void add_package_commands(CommandTable& table);

}  // namespace tarnvale

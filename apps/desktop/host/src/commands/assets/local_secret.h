// The local package key: a random text made once per user and kept in "quon-package.key" in the
// application-data folder, the default password of the file envelope. It is never logged.
#pragma once

#include <string>

#include "commands/files/folder_provider.h"
#include "commands/files/outcome.h"

namespace tarnvale {

// Answers the stored key when it holds at least 32 bytes after trimming; otherwise makes a new one
// (32 random bytes in Base64, 44 characters) and stores it, readable by the user only.
// Earlier installations kept a copy under a Windows-only folder; on this platform there is none to carry over.
Outcome<std::string> local_secret(const FolderProvider& app_data);

}  // namespace tarnvale

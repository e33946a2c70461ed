// Renames a document file inside its own folder, never over an existing file.
#pragma once

#include <string>

#include "commands/files/outcome.h"

namespace tarnvale {

// The sentence for a new name holding a refused character.
extern const char* const kRefusedNameCharactersMessage;

// Answers the new full path.
Outcome<std::string> rename_file(const std::string& path, const std::string& new_name);

}  // namespace tarnvale

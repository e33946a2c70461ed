// Renames a document file inside its own folder, never over an existing file.
#pragma once

#include <string>

#include "commands/files/handed_out_paths.h"
#include "commands/files/outcome.h"

namespace tarnvale {

// The sentence for a new name holding a refused character.
extern const char* const kRefusedNameCharactersMessage;
// The sentence for a new name starting with ".": hidden and configuration files are never made.
extern const char* const kRefusedLeadingDotMessage;

// Answers the new full path. With `handed_out`, `path` must be one of its paths (tested after the new
// name, before anything on disk), and the new path joins them when it names a document (".tv" or
// ".tvx"): a handed-out file renamed to ".profile" must not become a file the page may write.
Outcome<std::string> rename_file(const std::string& path, const std::string& new_name,
                                 HandedOutPaths* handed_out = nullptr);

}  // namespace tarnvale

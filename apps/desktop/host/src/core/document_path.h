// Which command-line argument names a document to open at start (also used for the arguments that a
// second start of the program hands over).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnvale {

// True when the lower-cased text ends with ".tv" or ".tvx" and the text, exactly as given, names an
// existing regular file (links followed). Any file-system error counts as "no".
bool is_document_path(std::string_view argument);

// Skips the program path (the first element) and gives the first later argument that is a document path,
// exactly as it was passed.
std::optional<std::string> pick_document_argument(const std::vector<std::string>& arguments);

}  // namespace tarnvale

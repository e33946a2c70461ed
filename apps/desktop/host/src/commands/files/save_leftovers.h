// A save killed half-way (the program ended, the machine went down) leaves its temporary file, a
// hidden ".<name>.tmp-<suffix>" beside the document, in the user's folder. The next open or save of
// that document removes the ones its own saves made; no other file is ever touched.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace tarnvale {

// True for a ".tv" or ".tvx" file name (any case): the documents whose saves leave such files.
bool names_a_document(std::string_view file_name);

// True when `name` is exactly what a save of `document_name` names its temporary file: "." + the
// document's name + ".tmp-" + twelve lowercase hexadecimal digits (or, where the system had no random
// source, "<pid>-<count>").
bool is_save_leftover_name(std::string_view name, std::string_view document_name);

// Removes the leftovers of earlier saves of the document at `path`: regular files of this user, named
// as above, in the document's own folder (a link is never followed, nor removed). Documents only;
// gives how many were removed. Saves run one at a time, so none of these is being written now.
std::size_t remove_save_leftovers(const std::filesystem::path& path);

}  // namespace tarnvale

// Folders and files that hold one user's data (the application-data folder, the asset store, the
// converter's temporary folder, the runtime folder, the package key) are theirs alone.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace tarnvale {

// Gives an existing folder or file that `uid` owns exactly `mode` (0700 for folders, 0600 for files),
// whatever it had; an earlier version or another program may have made it readable to others.
// One that another user owns is left alone and refused: the answer is the sentence that says so.
// Links are followed, as every later use of the path follows them.
std::optional<std::string> make_private(const std::filesystem::path& path, mode_t mode, uid_t uid);

// The refusal for `path`, owned by someone else.
std::string owned_by_another_user_text(const std::filesystem::path& path);

}  // namespace tarnvale

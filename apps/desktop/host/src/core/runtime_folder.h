// The user's runtime folder, where the single-instance lock and socket live.
#pragma once

#include <string>
#include <sys/types.h>

namespace tarnvale {

// `xdg_runtime_dir` when it is an absolute path; otherwise <fallback_root>/tarnvale-<uid>, created 0700
// and accepted only when it is a real folder (not a link) owned by `uid`, which is then made 0700.
// Empty, with `error` set, when there is no such folder.
std::string private_runtime_folder(const char* xdg_runtime_dir, const std::string& fallback_root, uid_t uid,
                                   std::string& error);

}  // namespace tarnvale

// The per-user, content-addressed asset store: one file per asset in "assets", named by the lower-case
// hexadecimal MD5 of its bytes, never rewritten once present.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "commands/files/folder_provider.h"
#include "commands/files/outcome.h"
#include "core/command.h"

namespace tarnvale {

// 32 hexadecimal digits, in either letter case; nothing else is ever joined to a path.
bool is_accepted_asset_key(std::string_view key);

// The sentences for keys and data the store refuses.
extern const char* const kMalformedAssetKey;
extern const char* const kAssetKeyMismatch;

// Stores `data` under its MD5 and answers the key.
Outcome<std::string> asset_write(const FolderProvider& app_data, const Bytes& data);

// Stores `data` under `md5` when that key is the data's own MD5; an asset already stored stays as it is.
Status asset_write_bytes(const FolderProvider& app_data, const std::string& md5, const Bytes& data);

// The stored bytes, or nullopt when the key is malformed or nothing is stored under it.
Outcome<std::optional<Bytes>> asset_read(const FolderProvider& app_data, const std::string& md5);

// The pages read stored assets under "/store/<md5>" of their own origin, as plain bytes instead of a
// bridge answer. The key of such a path (before any query), or nullopt for any other path.
std::optional<std::string> stored_asset_key_for_path(std::string_view path);

}  // namespace tarnvale

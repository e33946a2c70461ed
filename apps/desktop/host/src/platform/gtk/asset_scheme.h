// Serves the embedded asset table under the app's own URI scheme.
#pragma once

#include <webkit2/webkit2.h>

#include <span>

#include "commands/files/folder_provider.h"
#include "core/served_assets.h"

namespace tarnvale::gtk {

// Registers the scheme on `context` as secure and CORS-enabled; the table must outlive the context.
// Paths "/store/<md5>" answer the asset stored under that key in `asset_store`'s folder.
void register_asset_scheme(WebKitWebContext* context, std::span<const EmbeddedAsset> table,
                           FolderProvider asset_store);

}  // namespace tarnvale::gtk

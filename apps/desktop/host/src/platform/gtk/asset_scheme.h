// Serves the embedded asset table under the app's own URI scheme.
#pragma once

#include <webkit2/webkit2.h>

#include <span>

#include "core/served_assets.h"

namespace tarnvale::gtk {

// Registers the scheme on `context` as secure and CORS-enabled; the table must outlive the context.
void register_asset_scheme(WebKitWebContext* context, std::span<const EmbeddedAsset> table);

}  // namespace tarnvale::gtk

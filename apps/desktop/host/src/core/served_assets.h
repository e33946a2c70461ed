// The web assets every window is served from: the UI's build output, embedded in the program
// brotli-compressed and decompressed when a page asks for one.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/command.h"

namespace tarnvale {

struct EmbeddedAsset {
  const char* key;  // the path it is served under, "/index.html"
  const unsigned char* compressed;
  std::size_t compressed_size;
};

struct ServedAsset {
  std::string mime_type;
  Bytes body;
};

// The table generated from the UI's build output when the program is built.
std::span<const EmbeddedAsset> embedded_assets();

// The path part of a request ("/", "/assets/x.js?v=1#top" ...) as a table key; "/" means the page.
std::string asset_key_for_path(std::string_view path);

std::string mime_type_for(std::string_view key);

// None for a key that is not in the table (answered "not found") or data that does not decompress.
std::optional<ServedAsset> serve_asset(std::span<const EmbeddedAsset> table, std::string_view key);

// The policy sent with every served asset: only our own scripts, styles, images and fonts; no plug-ins,
// no base-address rewriting, no foreign frames or form targets.
extern const char* const kContentSecurityPolicy;

}  // namespace tarnvale

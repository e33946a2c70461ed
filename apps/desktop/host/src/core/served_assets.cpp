/*
 * Turns a request path into a table key, finds the embedded asset with that key, and returns its
 * decompressed bytes with a MIME type chosen from the key's extension. serve_asset compares keys
 * exactly, so a raw request path has to go through asset_key_for_path first. Nothing is cached:
 * each call decompresses the asset again and hands the caller its own copy.
 */
#include "core/served_assets.h"

#include <brotli/decode.h>

#include <map>

namespace tarnvale {

const char* const kContentSecurityPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
    "img-src 'self' data: blob:; font-src 'self' data:; connect-src 'self'; worker-src 'self' blob:; "
    "media-src 'self' blob:; frame-src 'self'; object-src 'none'; base-uri 'none'; form-action 'none'; "
    "frame-ancestors 'none'";

std::string asset_key_for_path(std::string_view path) {
  // Cuts at whichever of "?" and "#" comes first: "/assets/x.js?v=1#top" becomes "/assets/x.js",
  // and "?v=1" becomes empty and so means the page.
  const auto end = path.find_first_of("?#");
  if (end != std::string_view::npos) path = path.substr(0, end);
  if (path.empty() || path == "/") return "/index.html";
  std::string key;
  if (path.front() != '/') key.push_back('/');
  key.append(path);
  return key;
}

std::string mime_type_for(std::string_view key) {
  static const std::map<std::string, std::string, std::less<>> kTypes = {
      {"html", "text/html"},        {"js", "text/javascript"},  {"mjs", "text/javascript"},
      {"css", "text/css"},          {"json", "application/json"}, {"png", "image/png"},
      {"jpg", "image/jpeg"},        {"jpeg", "image/jpeg"},     {"gif", "image/gif"},
      {"webp", "image/webp"},       {"svg", "image/svg+xml"},   {"ico", "image/x-icon"},
      {"woff", "font/woff"},        {"woff2", "font/woff2"},    {"ttf", "font/ttf"},
      {"otf", "font/otf"},          {"wasm", "application/wasm"}, {"txt", "text/plain"},
      {"map", "application/json"},
  };
  const auto slash = key.rfind('/');
  const auto dot = key.rfind('.');
  // A dot before the last slash belongs to a folder name: "/v1.2/readme" has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return "application/octet-stream";
  }
  std::string extension(key.substr(dot + 1));
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  auto it = kTypes.find(extension);
  return it == kTypes.end() ? "application/octet-stream" : it->second;
}

namespace {

std::optional<Bytes> decompress(const unsigned char* data, std::size_t size) {
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (state == nullptr) return std::nullopt;
  Bytes out;
  std::size_t available_in = size;
  const std::uint8_t* next_in = data;
  // This starting value lets the loop run its first pass; after that the decoder's own result
  // decides.
  BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  std::uint8_t buffer[64 * 1024];
  while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    std::size_t available_out = sizeof buffer;
    std::uint8_t* next_out = buffer;
    result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out, &next_out, nullptr);
    // The decoder has moved next_out past what it wrote, so only that part of the buffer is
    // appended.
    out.insert(out.end(), buffer, next_out);
  }
  BrotliDecoderDestroyInstance(state);
  // Truncated data ends the loop asking for more input, and bytes left after the end of the stream
  // also count as failure.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || available_in != 0) return std::nullopt;
  return out;
}

}  // namespace

std::optional<ServedAsset> serve_asset(std::span<const EmbeddedAsset> table, std::string_view key) {
  for (const EmbeddedAsset& asset : table) {
    if (key != asset.key) continue;
    auto body = decompress(asset.compressed, asset.compressed_size);
    if (!body) return std::nullopt;
    return ServedAsset{mime_type_for(key), std::move(*body)};
  }
  return std::nullopt;
}

}  // namespace tarnvale

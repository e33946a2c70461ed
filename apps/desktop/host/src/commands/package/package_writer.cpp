/*
 * Builds the document package by feeding a ZipWriter entry by entry; the first refused entry stops
 * the rest and its error becomes the answer.
 */
#include "commands/package/package.h"
#include "commands/package/zip_writer.h"

#include <nlohmann/json.hpp>

namespace tarnvale {

namespace {

// Compact, keys sorted: {"app":"tarnvale","kind":…,"version":2}.
std::string meta_text(const std::string& kind) {
  nlohmann::json meta = {{"kind", kind}, {"app", "tarnvale"}, {"version", 2}};
  // By default dump throws on invalid UTF-8; `replace` writes U+FFFD instead.
  return meta.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

Outcome<Bytes> zip_package(const Bytes& document, const std::string& kind, const std::optional<Bytes>& snapshot,
                           const std::vector<PackageAsset>& assets) {
  ZipWriter writer;
  Status status = writer.add("document.bin", document);
  if (status.ok() && snapshot) status = writer.add("snapshot.bin", *snapshot);
  if (status.ok()) {
    const std::string meta = meta_text(kind);
    status = writer.add("meta.json", reinterpret_cast<const std::uint8_t*>(meta.data()), meta.size());
  }
  for (const PackageAsset& asset : assets) {
    if (!status.ok()) break;
    // Two assets with the same md5 make the same entry name, which the writer refuses, failing the
    // whole package.
    status = writer.add("assets/" + asset.md5, asset.data);
  }
  if (!status.ok()) return Outcome<Bytes>::failure(status.error());
  return writer.finish();
}

}  // namespace tarnvale

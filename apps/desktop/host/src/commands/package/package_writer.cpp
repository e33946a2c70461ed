#include "commands/package/package.h"
#include "commands/package/zip_writer.h"

#include <nlohmann/json.hpp>

namespace tarnvale {

namespace {

// Compact, keys sorted: {"app":"tarnvale","kind":…,"version":2}.
std::string meta_text(const std::string& kind) {
  nlohmann::json meta = {{"kind", kind}, {"app", "tarnvale"}, {"version", 2}};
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
    status = writer.add("assets/" + asset.md5, asset.data);
  }
  if (!status.ok()) return Outcome<Bytes>::failure(status.error());
  return writer.finish();
}

Json unpacked_package_json(UnpackedPackage package) {
  Json out = Json::object();
  out["document"] = bytes_value(std::move(package.document));
  out["kind"] = std::move(package.kind);
  out["snapshot"] = package.snapshot ? bytes_value(std::move(*package.snapshot)) : Json(nullptr);
  Json assets = Json::array();
  for (PackageAsset& asset : package.assets) {
    Json item = Json::object();
    item["md5"] = std::move(asset.md5);
    item["data"] = bytes_value(std::move(asset.data));
    assets.push_back(std::move(item));
  }
  out["assets"] = std::move(assets);
  return out;
}

}  // namespace tarnvale

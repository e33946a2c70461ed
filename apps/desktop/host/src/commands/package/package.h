// The document package: a zip of "document.bin", an optional "snapshot.bin", "meta.json" and one
// "assets/<md5>" entry per asset.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commands/files/outcome.h"
#include "core/command.h"

namespace tarnvale {

struct UnpackedPackage {
  Bytes document;
  std::string kind;  // empty when no readable "meta.json" named one
  std::optional<Bytes> snapshot;
  std::vector<PackageAsset> assets;  // in archive order
};

// Keys in the order the UI reads them: document, kind, snapshot, assets.
Json unpacked_package_json(UnpackedPackage package);

Outcome<Bytes> zip_package(const Bytes& document, const std::string& kind, const std::optional<Bytes>& snapshot,
                           const std::vector<PackageAsset>& assets);

// What unzip_package inflates at most; past any bound the package is refused. Real packages stay far
// below the total; an entry may inflate to entry_ratio times its compressed size plus entry_slack.
struct UnzipLimits {
  std::uint64_t total_bytes = 4ULL << 30;
  std::uint64_t entries = 100000;
  std::uint64_t entry_ratio = 1000;
  std::uint64_t entry_slack = 1ULL << 20;
};

Outcome<UnpackedPackage> unzip_package(const Bytes& archive, const UnzipLimits& limits = {});

}  // namespace tarnvale

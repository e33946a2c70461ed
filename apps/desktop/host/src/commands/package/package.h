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

Outcome<Bytes> zip_package(const Bytes& document, const std::string& kind, const std::optional<Bytes>& snapshot,
                           const std::vector<PackageAsset>& assets);

// What unzip_package keeps at most; past any bound the package is refused.
//
// The total is 512 MiB of inflated content. A document keeps its drawings (the host converts none over
// 200 MB), their previews and its pictures; two of the largest drawings with their previews still fit,
// while the drawings of real process sheets are a few MB. Everything kept is held in memory at once
// while the file is opened, so a larger bound only lets a small file cost gigabytes.
// The document and snapshot may each inflate to at most entry_ratio times their compressed size plus
// entry_slack. The package holds any number of assets and "meta.json" entries, so for those the bound is
// tighter: asset_ratio times the compressed size plus asset_slack. Real assets are pictures and
// drawings that come compressed already (a converted drawing's DXF text deflates about 15 to 35 fold),
// and "meta.json" is a line of text; 511 assets of a mebibyte of zeros each, 0.5 MB on disk, would
// otherwise pass the entry bound one by one and cost half a gigabyte.
struct UnzipLimits {
  std::uint64_t total_bytes = 512ULL << 20;
  std::uint64_t entries = 100000;
  std::uint64_t entry_ratio = 1000;
  std::uint64_t entry_slack = 1ULL << 20;
  std::uint64_t asset_ratio = 200;
  std::uint64_t asset_slack = 256ULL << 10;
};

// What a call did, for callers that want to know how far it got before it answered.
struct UnzipCount {
  std::uint64_t inflated = 0;        // bytes the reader took out of entries
  std::uint64_t entries_opened = 0;  // entries it began to inflate
};

// Only the entries the package uses are inflated: the last "document.bin" and "snapshot.bin", every
// "meta.json" and every "assets/" entry. Their sizes are judged in the central directory first, so a
// package that could not be kept is refused before a byte of it is inflated.
Outcome<UnpackedPackage> unzip_package(const Bytes& archive, const UnzipLimits& limits = {},
                                       UnzipCount* count = nullptr);

}  // namespace tarnvale

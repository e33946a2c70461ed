// One update, start to end: read the release manifest, compare its version with this program's,
// download the package, check its signature against the key built into the program, and install it.
// Nothing is written into the installation before the signature has been checked. Every failure is a
// complete Chinese sentence. Blocking: runs on a worker thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "commands/files/outcome.h"
#include "commands/updates/https_fetch.h"
#include "commands/updates/package_install.h"

namespace tarnvale {

struct UpdaterConfig {
  std::string manifest_url;
  std::string public_key;       // minisign, as the installation settings carry it; empty: none
  std::string current_version;  // this program's
  FetchSettings fetch;
  InstallLayout layout;
  std::uint64_t package_limit = 1ULL << 30;
};

struct AvailableUpdate {
  std::string version;
  std::string current_version;
  std::string notes;
  std::string date;
  std::string url;
  std::string signature;
};

struct DownloadEvents {
  std::function<void(std::optional<std::uint64_t> length)> started;
  std::function<void(std::size_t bytes)> progress;
  std::function<void()> finished;  // the whole package has arrived; checking and installing follow
};

// None when the manifest's version is this program's own. A manifest that offers an older version is
// refused.
Outcome<std::optional<AvailableUpdate>> check_for_update(const UpdaterConfig& config);

Status download_and_install_update(const UpdaterConfig& config, const AvailableUpdate& update,
                                   const DownloadEvents& events = {});

}  // namespace tarnvale

// What the "updater:*" facilities need of the updater; the desktop layer hands one out when the
// program can update itself.
#pragma once

#include <string>

#include "core/command.h"

namespace tarnvale {

class HostApplication;

class UpdateFacility {
 public:
  virtual ~UpdateFacility() = default;
  // Answers the offered update {version, currentVersion, notes, date}, or null when there is none.
  virtual void check(Reply reply) = 0;
  // Installs the update the last check offered, sending "updater:progress" to the window `window_label`.
  virtual void download_and_install(HostApplication& app, const std::string& window_label, Reply reply) = 0;
};

}  // namespace tarnvale

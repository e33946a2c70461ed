// The release manifest the update server publishes: one JSON object
// {"version", "url", "signature", "notes"?, "pub_date"?}. `url` names the package (an HTTPS address)
// and `signature` is the text of its minisign signature file, as it is or in Base64.
#pragma once

#include <string>
#include <string_view>

#include "commands/files/outcome.h"

namespace tarnvale {

struct UpdateManifest {
  std::string version;
  std::string url;
  std::string signature;
  std::string notes;
  std::string date;
};

// The failure is a Chinese cause, without a subject.
Outcome<UpdateManifest> parse_update_manifest(std::string_view text);

// True for an absolute "https://" address with a host.
bool is_https_address(std::string_view address);

}  // namespace tarnvale

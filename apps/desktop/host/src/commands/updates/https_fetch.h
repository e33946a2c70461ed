// Fetches one resource over HTTPS with certificate checking always on. By default the system's
// trusted certificates are used; a CA file replaces them (it adds no way to skip the check).
// Blocking: runs on a worker thread, never on the window event loop.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "commands/files/outcome.h"
#include "core/command.h"

namespace tarnvale {

struct FetchEvents {
  // Once, when the response headers have arrived: the announced length, none when not announced.
  std::function<void(std::optional<std::uint64_t> length)> started;
  // For every piece of the body as it arrives.
  std::function<void(std::size_t bytes)> received;
};

struct FetchSettings {
  std::string ca_file;         // empty: the system's trusted certificates
  unsigned timeout_seconds = 30;  // for connecting and for each read
};

// The whole body of a 200 answer, at most `limit` bytes. The failure is a Chinese cause, without a
// subject: the server cannot be reached, its certificate is not trusted, it answered with another
// status, or the body ended before its announced length.
Outcome<Bytes> fetch_https(const std::string& url, std::uint64_t limit, const FetchSettings& settings,
                           const FetchEvents& events = {});

}  // namespace tarnvale

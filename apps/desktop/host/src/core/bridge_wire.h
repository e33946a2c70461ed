// The text that crosses the script bridge. A call is {"cmd": name, "args": {...}}; an answer is
// {"ok": true, "value": v} or {"ok": false, "error": v}. Byte arrays travel as {"$bytes": "<Base64>"}
// in both directions (a JSON array of numbers costs the web view about two seconds per MiB to build
// and parse); the page's bridge module turns them back into arrays of numbers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/command.h"

namespace tarnvale {

struct BridgeCall {
  std::string command;
  Json args = Json::object();
};

// None for text that is not such a call. Byte objects become binary values; number arrays stay as they
// are (the argument checks accept both).
std::optional<BridgeCall> parse_bridge_call(std::string_view text);

std::string encode_bridge_answer(bool ok, const Json& value);

// Binary values become byte objects (used for answers and event payloads).
Json to_wire(const Json& value);

}  // namespace tarnvale

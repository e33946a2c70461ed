// The text that crosses the script bridge. A call is {"cmd": name, "args": {...}}; an answer is
// {"ok": true, "value": v} or {"ok": false, "error": v}. Byte arrays travel as {"$bytes": "<Base64>"}
// in both directions (a JSON array of numbers costs the web view about two seconds per MiB to build
// and parse); the page's bridge module turns them back into arrays of numbers.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/command.h"

namespace tarnvale {

// The largest call text taken: the Base64 form of the largest document the host reads back (1 GiB),
// with room for the rest of the call. Larger text is refused before it is parsed.
inline constexpr std::size_t kBridgeTextLimit = (std::size_t{1} << 30) / 3 * 4 + (std::size_t{16} << 20);
// Calls of our page nest a handful of levels; deeper text is refused while it is parsed, so that
// nothing that walks the arguments later can run out of stack.
inline constexpr int kBridgeDepthLimit = 64;

struct BridgeCall {
  std::string command;
  Json args = Json::object();  // byte objects stay as they are; commands decode what they take
};

struct BridgeLimits {
  std::size_t text = kBridgeTextLimit;
  int depth = kBridgeDepthLimit;
};

// None for text that is not such a call, with `refusal` saying why.
std::optional<BridgeCall> parse_bridge_call(std::string_view text, std::string& refusal,
                                            const BridgeLimits& limits = {});
inline std::optional<BridgeCall> parse_bridge_call(std::string_view text) {
  std::string ignored;
  return parse_bridge_call(text, ignored);
}

// The answer text. Byte values are written straight into it as Base64 and released once written: no
// Base64 copy of the value is made beside the text, so a large answer costs its bytes and its text.
std::string encode_bridge_answer(bool ok, Json value);

// Binary values become byte objects (used for answers and event payloads).
Json to_wire(const Json& value);

}  // namespace tarnvale

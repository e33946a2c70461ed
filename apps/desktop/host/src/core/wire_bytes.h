// Byte arrays on the bridge travel as {"$bytes": "<Base64>"}. They stay in that form until a command
// takes them, so that a command can refuse an oversized argument by its length before decoding it.
#pragma once

#include <cstddef>
#include <optional>

#include "core/command.h"

namespace tarnvale {

inline constexpr const char* kWireBytesKey = "$bytes";

// An object with exactly one key, "$bytes", whose value is text.
bool is_wire_bytes(const Json& value);

// The wire form of `bytes`.
Json wire_bytes(const Bytes& bytes);

// What the Base64 text decodes to, judged by its length and padding alone; none when the length
// cannot be that of padded Base64.
std::optional<std::size_t> wire_bytes_length(const Json& value);

// None when the text is not padded standard Base64.
std::optional<Bytes> decode_wire_bytes(const Json& value);

}  // namespace tarnvale

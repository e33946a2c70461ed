// Base64 (RFC 4648, with padding) for byte arrays inside the bridge's JSON text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/command.h"

namespace tarnvale {

std::string base64_encode(const Bytes& bytes);
// None for text that is not padded Base64 of the standard alphabet.
std::optional<Bytes> base64_decode(std::string_view text);

}  // namespace tarnvale

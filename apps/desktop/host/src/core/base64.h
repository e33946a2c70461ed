// Base64 (RFC 4648, with padding) for byte arrays inside the bridge's JSON text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/command.h"

namespace tarnvale {

std::string base64_encode(const Bytes& bytes);
// Appends the Base64 text of `size` bytes to `out`.
void base64_append(std::string& out, const std::uint8_t* data, std::size_t size);
// None for text that is not padded Base64 of the standard alphabet.
std::optional<Bytes> base64_decode(std::string_view text);

}  // namespace tarnvale

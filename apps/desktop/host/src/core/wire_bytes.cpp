/*
 * Converts between bytes and their JSON wire form. The length and decode functions read the first
 * member as text without checking, so is_wire_bytes must have accepted the value before.
 */
#include "core/wire_bytes.h"

#include "core/base64.h"

namespace tarnvale {

bool is_wire_bytes(const Json& value) {
  if (!value.is_object() || value.size() != 1) return false;
  auto it = value.find(kWireBytesKey);
  return it != value.end() && it->is_string();
}

Json wire_bytes(const Bytes& bytes) { return Json{{kWireBytesKey, base64_encode(bytes)}}; }

std::optional<std::size_t> wire_bytes_length(const Json& value) {
  const std::string& text = value.begin()->get_ref<const std::string&>();
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  if (!text.empty() && text.back() == '=') ++padding;
  if (text.size() >= 2 && text[text.size() - 2] == '=') ++padding;
  // "TWE=" has 4 characters and one "=", so 4 / 4 * 3 - 1 = 2 bytes.
  return text.size() / 4 * 3 - padding;
}

std::optional<Bytes> decode_wire_bytes(const Json& value) {
  return base64_decode(value.begin()->get_ref<const std::string&>());
}

}  // namespace tarnvale

/*
 * Reads UTF-8 one character at a time to check it, trim white space from it or repair it. These
 * jobs share one strict decoder, which hands back the character and, on success alone, its byte
 * length; the callers step by that length. An invalid sequence makes the check fail, stops
 * trimming at that end, and becomes replacement characters in the conversion.
 */
#include "commands/files/unicode_text.h"

#include <cstdint>
#include <optional>

namespace tarnvale {

namespace {

// Decodes one character at `pos`; nullopt for an invalid sequence (overlong, surrogate, out of range).
std::optional<char32_t> decode_at(std::string_view text, std::size_t pos, std::size_t& length) {
  const auto b0 = static_cast<std::uint8_t>(text[pos]);
  if (b0 < 0x80) {
    length = 1;
    return b0;
  }
  std::size_t need;
  char32_t value;
  char32_t minimum;
  if ((b0 & 0xE0) == 0xC0) {
    // `minimum` is the smallest value that needs this many bytes. C0 AF decodes to 0x2F, which is
    // below 0x80, so the final check rejects it as overlong.
    need = 2, value = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    need = 3, value = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    need = 4, value = b0 & 0x07, minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  if (pos + need > text.size()) return std::nullopt;
  for (std::size_t i = 1; i < need; ++i) {
    const auto b = static_cast<std::uint8_t>(text[pos + i]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (b & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  length = need;
  return value;
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

bool is_continuation(char byte) { return (static_cast<std::uint8_t>(byte) & 0xC0) == 0x80; }

}  // namespace

bool is_valid_utf8(std::string_view text) {
  for (std::size_t pos = 0, length = 0; pos < text.size(); pos += length) {
    if (!decode_at(text, pos, length)) return false;
  }
  return true;
}

std::string trim_unicode_whitespace(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t length = 0;
    auto c = decode_at(text, begin, length);
    if (!c || !is_white_space(*c)) break;
    begin += length;
  }
  std::size_t end = text.size();
  while (end > begin) {
    // Step back to the start of the last character.
    std::size_t start = end - 1;
    while (start > begin && is_continuation(text[start]) && end - start < 4) --start;
    std::size_t length = 0;
    auto c = decode_at(text, start, length);
    // The length test catches stray continuation bytes: for 20 80 the step back lands on the
    // space, which decodes as one byte of the two, so trimming stops and the space stays.
    if (!c || start + length != end || !is_white_space(*c)) break;
    end = start;
  }
  return std::string(text.substr(begin, end - begin));
}

std::string to_valid_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) {
    std::size_t length = 0;
    if (decode_at(bytes, pos, length)) {
      out.append(bytes.substr(pos, length));
      pos += length;
    } else {
      out.append("\xEF\xBF\xBD");
      // Moving on by a single byte gives a cut-off E4 B8 two replacement characters and lets
      // decoding resume at the next valid character.
      ++pos;
    }
  }
  return out;
}

std::string_view skip_partial_leading_character(std::string_view text) {
  std::size_t skip = 0;
  while (skip < text.size() && skip < 3 && is_continuation(text[skip])) ++skip;
  return text.substr(skip);
}

}  // namespace tarnvale

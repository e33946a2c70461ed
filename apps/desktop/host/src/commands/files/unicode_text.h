// UTF-8 helpers shared by the commands: validity, Unicode white-space trimming, lossy conversion.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarnvale {

bool is_valid_utf8(std::string_view text);

// Removes characters with the Unicode White_Space property from both ends. Invalid UTF-8 is left as it is.
std::string trim_unicode_whitespace(std::string_view text);

// Replaces every invalid UTF-8 sequence by U+FFFD, so that any byte string can travel as JSON text.
std::string to_valid_utf8(std::string_view bytes);

// Drops the continuation bytes a cut left at the front, so the text starts on a character boundary.
std::string_view skip_partial_leading_character(std::string_view text);

}  // namespace tarnvale

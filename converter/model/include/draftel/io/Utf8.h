#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// UTF-8 helpers shared by the encodings: strings in the model are UTF-8.
namespace Vexutil::Text::Utf8 {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// Appends the UTF-8 form of a code point (surrogates and values above U+10FFFF become U+FFFD).
void AppendCodePoint(std::string& out, char32_t codePoint);

// Reads the code point at position; advances it. An ill-formed sequence gives U+FFFD and
// advances past its maximal valid prefix (at least one byte).
char32_t NextCodePoint(std::string_view text, std::size_t& position);

std::u32string ToCodePoints(std::string_view text);

// Number of UTF-16 code units the text needs (what length limits of the format count).
std::size_t Utf16Length(std::string_view text);

}  // namespace Vexutil::Text::Utf8

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Vexutil::Text {

// Ordinal comparison ignoring the case of ASCII letters (names of tables and dictionaries).
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
std::string ToUpperAscii(std::string_view text);

struct CaseInsensitiveHash {
    std::size_t operator()(const std::string& key) const;
};

struct CaseInsensitiveEqual {
    // Texts of different lengths never match: most comparisons end here. The rest are compared here,
    // a letter's case looked at only where the bytes differ: table look-ups run for every entity.
    bool operator()(const std::string& a, const std::string& b) const {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i] == b[i]) continue;
            // Only an ASCII letter and the same letter in the other case differ in the 0x20 bit alone.
            const char lower = static_cast<char>(a[i] | 0x20);
            if ((a[i] ^ b[i]) != 0x20 || lower < 'a' || lower > 'z') return false;
        }
        return true;
    }
};

}  // namespace Vexutil::Text

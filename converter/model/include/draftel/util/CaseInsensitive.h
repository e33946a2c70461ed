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
    // Texts of different lengths never match: most comparisons end here, without a call.
    bool operator()(const std::string& a, const std::string& b) const {
        return a.size() == b.size() && EqualsIgnoreCase(a, b);
    }
};

}  // namespace Vexutil::Text

#include "draftel/util/CaseInsensitive.h"

#include <functional>
#include <string_view>

namespace Vexutil::Text {

namespace {
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

std::string ToUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = upper(c);
    return out;
}

// The hash of the upper-cased key; short keys (every table name in practice) are upper-cased on the
// stack, since tables are looked up for every entity of a drawing.
std::size_t CaseInsensitiveHash::operator()(const std::string& key) const {
    char shortKey[64];
    if (key.size() > sizeof shortKey) return std::hash<std::string>()(ToUpperAscii(key));
    for (std::size_t i = 0; i < key.size(); ++i) shortKey[i] = upper(key[i]);
    return std::hash<std::string_view>()(std::string_view(shortKey, key.size()));
}

}  // namespace Vexutil::Text

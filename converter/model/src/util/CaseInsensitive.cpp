#include "draftel/util/CaseInsensitive.h"

#include <functional>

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

std::size_t CaseInsensitiveHash::operator()(const std::string& key) const {
    return std::hash<std::string>()(ToUpperAscii(key));
}

}  // namespace Vexutil::Text

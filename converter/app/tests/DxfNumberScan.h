#pragma once

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

// Reads ASCII DXF text as code/value line pairs and finds the first real-valued group whose value is
// not a finite number. No gtest here: the fuzz targets use it as their oracle too.
namespace PlintorTesting {

inline bool IsRealCode(int code) {
    const auto in = [code](int low, int high) { return code >= low && code <= high; };
    return in(10, 59) || in(110, 149) || in(210, 239) || in(460, 469) || in(1010, 1059);
}

struct NonFiniteFinding {
    std::size_t line = 0;  // 1-based line of the value
    int code = 0;
    std::string value;
};

inline std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

inline std::optional<NonFiniteFinding> FirstNonFiniteNumber(std::string_view dxf) {
    std::size_t line = 0;
    const auto next = [&dxf, &line](std::string_view& out) {
        if (dxf.empty()) return false;
        const std::size_t end = dxf.find('\n');
        out = dxf.substr(0, end);
        dxf = end == std::string_view::npos ? std::string_view{} : dxf.substr(end + 1);
        ++line;
        return true;
    };
    std::string_view codeLine;
    std::string_view valueLine;
    while (next(codeLine) && next(valueLine)) {
        const std::string codeText(trimmed(codeLine));
        char* end = nullptr;
        const long code = std::strtol(codeText.c_str(), &end, 10);
        if (codeText.empty() || *end != '\0' || !IsRealCode(static_cast<int>(code))) continue;
        const std::string value(trimmed(valueLine));
        const double number = std::strtod(value.c_str(), &end);
        std::string lower;
        for (char c : value) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!std::isfinite(number) || lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos) {
            return NonFiniteFinding{line, static_cast<int>(code), value};
        }
    }
    return std::nullopt;
}

}  // namespace PlintorTesting

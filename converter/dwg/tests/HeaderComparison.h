#pragma once

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "DxfGroupReader.h"
#include "draftel/CadHeader.h"
#include "draftel/CadSystemVariable.h"

// Compares the header variables that a drawing's reference DXF lists with the ones read from the
// drawing, variable by variable, through the header's variable map.
namespace headercheck {

struct Outcome {
    std::vector<std::string> equal;
    std::vector<std::string> different;  // "$NAME code: read X, reference Y"
};

inline bool isAscii(const std::string& text) {
    for (const unsigned char c : text) {
        if (c >= 0x80) return false;
    }
    return true;
}

inline bool sameNumber(double read, double reference) {
    return std::fabs(read - reference) <= 1e-9 * std::max(1.0, std::fabs(reference));
}

// Whether one group of the reference equals the value read; `comparable` is cleared for values
// the DXF text cannot show (object references, non-ASCII text in the file's own code page).
inline bool sameGroup(const Draftel::DxfValue& value, int code, const std::string& text, bool& comparable,
                      std::string& shown) {
    comparable = true;
    return std::visit(
        [&](const auto& v) -> bool {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                shown = "(none)";
                return text.empty();
            } else if constexpr (std::is_same_v<T, std::string>) {
                shown = v;
                if (!isAscii(text) || !isAscii(v)) comparable = false;
                // Names compare without regard to case, as the drawing's tables do.
                return std::equal(v.begin(), v.end(), text.begin(), text.end(), [](char a, char b) {
                    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                });
            } else if constexpr (std::is_same_v<T, double>) {
                shown = std::to_string(v);
                return sameNumber(v, std::stod(text));
            } else if constexpr (std::is_same_v<T, bool>) {
                shown = std::to_string(v ? 1 : 0);
                return std::stoll(text) == (v ? 1 : 0);
            } else if constexpr (std::is_same_v<T, std::uint64_t>) {
                shown = std::to_string(v);
                // Handles (codes 5, 105, 3xx) are written in hexadecimal.
                const bool hex = code == 5 || code == 105 || (code >= 320 && code < 370) || (code >= 390 && code < 400);
                return v == std::stoull(text, nullptr, hex ? 16 : 10);
            } else if constexpr (std::is_integral_v<T>) {
                shown = std::to_string(static_cast<long long>(v));
                // Codes 290 to 299 are switches: any value other than 0 is on.
                if (code >= 290 && code < 300) return (v != 0) == (std::stoll(text) != 0);
                return static_cast<long long>(v) == std::stoll(text);
            } else {
                comparable = false;
                return false;
            }
        },
        value);
}

// The groups of each variable of a HEADER section: name to its (code, text) pairs.
inline std::vector<std::pair<std::string, std::vector<dxf::Group>>> variables(const std::vector<dxf::Group>& header) {
    std::vector<std::pair<std::string, std::vector<dxf::Group>>> result;
    for (const auto& group : header) {
        if (group.code == 9) {
            result.push_back({group.value, {}});
        } else if (!result.empty()) {
            result.back().second.push_back(group);
        }
    }
    return result;
}

inline Outcome compare(const Draftel::CadHeader& header, const std::vector<dxf::Group>& referenceHeader) {
    Outcome outcome;
    const auto map = Draftel::GetHeaderMap();
    for (const auto& [name, groups] : variables(referenceHeader)) {
        const Draftel::CadSystemVariable* found = map.Find(name);
        if (found == nullptr || groups.empty()) continue;
        const Draftel::CadSystemVariable& variable = *found;
        bool allEqual = true;
        bool anyComparable = false;
        std::string difference;
        for (const auto& group : groups) {
            bool comparable = true;
            std::string shown;
            bool equal = false;
            try {
                equal = sameGroup(variable.GetSystemValue(group.code, header), group.code, group.value, comparable, shown);
            } catch (const std::exception&) {
                comparable = false;  // a reference text that is not a number where one is read
            }
            if (!comparable) continue;
            anyComparable = true;
            if (!equal) {
                allEqual = false;
                std::ostringstream text;
                text << name << ' ' << group.code << ": read " << shown << ", reference " << group.value;
                difference = text.str();
            }
        }
        if (!anyComparable) continue;
        if (allEqual) {
            outcome.equal.push_back(name);
        } else {
            outcome.different.push_back(difference);
        }
    }
    return outcome;
}

}  // namespace headercheck

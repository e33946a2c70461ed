#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The group codes of an ASCII DXF file, enough to compare sections of it with what the reader found.
namespace dxf {

struct Group {
    int code;
    std::string value;
};

inline std::string trim(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

inline std::vector<Group> readGroups(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<Group> groups;
    std::string code;
    std::string value;
    while (std::getline(in, code) && std::getline(in, value)) groups.push_back({std::stoi(trim(code)), trim(value)});
    return groups;
}

// The groups of the section named `name` (after "0 SECTION / 2 name", up to "0 ENDSEC").
inline std::vector<Group> section(const std::vector<Group>& groups, const std::string& name) {
    for (std::size_t i = 0; i + 1 < groups.size(); ++i) {
        if (groups[i].code == 0 && groups[i].value == "SECTION" && groups[i + 1].code == 2 && groups[i + 1].value == name) {
            std::vector<Group> body;
            for (std::size_t j = i + 2; j < groups.size() && !(groups[j].code == 0 && groups[j].value == "ENDSEC"); ++j) {
                body.push_back(groups[j]);
            }
            return body;
        }
    }
    return {};
}

// Each class of a CLASSES section: its DXF record name (group 1) with the groups that follow it.
inline std::vector<std::map<int, std::string>> classes(const std::vector<Group>& classesSection) {
    std::vector<std::map<int, std::string>> result;
    for (const Group& group : classesSection) {
        if (group.code == 0) {
            result.emplace_back();
        } else if (!result.empty()) {
            result.back()[group.code] = group.value;
        }
    }
    return result;
}

// The value of the first group of a header variable ("$HANDSEED" -> "20000").
inline std::string headerValue(const std::vector<Group>& headerSection, const std::string& variable) {
    for (std::size_t i = 0; i + 1 < headerSection.size(); ++i) {
        if (headerSection[i].code == 9 && headerSection[i].value == variable) return headerSection[i + 1].value;
    }
    return "";
}

}  // namespace dxf

namespace dxf {

// One record of a section ("0 LINE" and the groups up to the next 0 group).
struct Record {
    std::string type;
    std::multimap<int, std::string> groups;
    // The owner: the 330 group outside the "102 {" ... "102 }" application groups.
    std::string owner;

    std::string first(int code) const {
        const auto found = groups.find(code);
        return found != groups.end() ? found->second : "";
    }
    std::uint64_t handle(int code = 5) const {
        const std::string text = first(code);
        return text.empty() ? 0 : std::stoull(text, nullptr, 16);
    }
    std::uint64_t ownerHandle() const { return owner.empty() ? 0 : std::stoull(owner, nullptr, 16); }
};

inline std::vector<Record> records(const std::vector<Group>& sectionGroups) {
    std::vector<Record> result;
    bool inApplicationGroup = false;
    for (const Group& group : sectionGroups) {
        if (group.code == 0) {
            result.push_back({group.value, {}, {}});
            inApplicationGroup = false;
        } else if (!result.empty()) {
            result.back().groups.emplace(group.code, group.value);
            if (group.code == 102) inApplicationGroup = group.value.rfind('{', 0) == 0;
            if (group.code == 330 && !inApplicationGroup && result.back().owner.empty()) result.back().owner = group.value;
        }
    }
    return result;
}

// The entries of one symbol table of a TABLES section ("LAYER", "LTYPE", ...).
inline std::vector<Record> tableEntries(const std::vector<Group>& tablesSection, const std::string& table) {
    std::vector<Record> entries;
    bool inside = false;
    for (const Record& record : records(tablesSection)) {
        if (record.type == "TABLE") {
            inside = record.first(2) == table;
        } else if (record.type == "ENDTAB") {
            inside = false;
        } else if (inside && record.type == table) {
            entries.push_back(record);
        }
    }
    return entries;
}

}  // namespace dxf

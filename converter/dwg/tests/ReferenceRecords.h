#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "DxfGroupReader.h"

// The records of a reference DXF keyed by group code, with their handle and owner.
namespace dxfref {

using dxf::Group;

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

}  // namespace dxfref

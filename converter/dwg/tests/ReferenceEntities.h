#pragma once

#include <map>
#include <string>
#include <vector>

#include "DxfGroupReader.h"

// The records of the ENTITIES and BLOCKS sections of a reference DXF, each with its groups.
namespace dxf {

struct Record {
    std::string type;
    std::vector<Group> groups;

    // The first value of a code, "" when the record has none.
    std::string value(int code) const {
        for (const auto& group : groups) {
            if (group.code == code) return group.value;
        }
        return "";
    }
    // Every value of a code, in order.
    std::vector<std::string> values(int code) const {
        std::vector<std::string> result;
        for (const auto& group : groups) {
            if (group.code == code) result.push_back(group.value);
        }
        return result;
    }
};

inline std::vector<Record> records(const std::vector<Group>& sectionGroups) {
    std::vector<Record> result;
    for (const auto& group : sectionGroups) {
        if (group.code == 0) {
            result.push_back({group.value, {}});
        } else if (!result.empty()) {
            result.back().groups.push_back(group);
        }
    }
    return result;
}

// The records of the drawing's entities: the ENTITIES section and the bodies of the BLOCKS section.
inline std::vector<Record> entityRecords(const std::vector<Group>& groups) {
    std::vector<Record> result = records(section(groups, "ENTITIES"));
    for (auto& record : records(section(groups, "BLOCKS"))) {
        if (record.type != "BLOCK" && record.type != "ENDBLK") result.push_back(std::move(record));
    }
    return result;
}

// The records of one table of the TABLES section ("LAYER", "DIMSTYLE", ...), its entries only.
inline std::vector<Record> tableRecords(const std::vector<Group>& groups, const std::string& table) {
    std::vector<Record> result;
    bool inside = false;
    for (auto& record : records(section(groups, "TABLES"))) {
        if (record.type == "TABLE") {
            inside = record.value(2) == table;
        } else if (record.type == "ENDTAB") {
            inside = false;
        } else if (inside && record.type == table) {
            result.push_back(std::move(record));
        }
    }
    return result;
}

}  // namespace dxf

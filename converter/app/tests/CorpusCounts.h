#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace PlintorTesting {

// An entity type of a drawing that the output holds in another form, and why.
struct WrittenOtherwise {
    std::string type;
    std::string countedAs;  // the type it is written as; empty when it is left out
    std::string reason;
    std::string onlyInVersion = {};  // when set, only output of this version writes it otherwise
};

// Types the reference counts hold and the output writes otherwise by design.
inline const std::vector<WrittenOtherwise>& writtenOtherwise() {
    static const std::vector<WrittenOtherwise> types{
        {"ACAD_TABLE", "INSERT", "DXF has no table record here: written as the insert of its anonymous block"},
        {"TRACE", "SOLID", "the drawing model has no trace type: written as a solid"},
        {"LIGHT", "", "an unlisted class without graphics: nothing to bake, left out"},
        {"SHAPE", "", "the converter leaves the writer's shapes option off"},
        {"REGION", "", "R13 output holds no modeler geometry", "AC1012"},
        {"3DSOLID", "", "R13 output holds no modeler geometry", "AC1012"},
        {"BODY", "", "R13 output holds no modeler geometry", "AC1012"},
    };
    return types;
}

// The model-space counts the output must hold: the drawing's own, each type written as another counted
// as that one, less what baking replaced (proxies, surfaces, unknown entities), plus what baking put in.
inline nlohmann::json expectedCounts(nlohmann::json counts, const nlohmann::json& replaced, const nlohmann::json& baked) {
    for (const WrittenOtherwise& entry : writtenOtherwise()) {
        if (entry.countedAs.empty() || !counts.contains(entry.type)) continue;
        counts[entry.countedAs] = counts.value(entry.countedAs, 0) + counts[entry.type].get<int>();
        counts.erase(entry.type);
    }
    for (const auto& [type, count] : replaced.items()) {
        const int left = counts.value(type, 0) - count.get<int>();
        if (left > 0) {
            counts[type] = left;
        } else {
            counts.erase(type);
        }
    }
    for (const auto& [type, count] : baked.items()) counts[type] = counts.value(type, 0) + count.get<int>();
    return counts;
}

// Every type whose count differs between what the output must hold and what it holds, both ways: a type
// the output lacks entirely is a difference too, unless it is written otherwise for the version.
inline std::vector<std::string> countDifferences(const nlohmann::json& expected, const nlohmann::json& found,
                                                 const std::string& version) {
    std::vector<std::string> differences;
    const auto leftOutByDesign = [&version](const std::string& type) {
        for (const WrittenOtherwise& entry : writtenOtherwise()) {
            if (entry.type == type && entry.countedAs.empty() &&
                (entry.onlyInVersion.empty() || entry.onlyInVersion == version)) {
                return true;
            }
        }
        return false;
    };
    for (const auto& [type, count] : expected.items()) {
        const int written = found.value(type, 0);
        if (written == 0 && leftOutByDesign(type)) continue;
        if (written != count.get<int>()) {
            differences.push_back(type + ": " + std::to_string(written) + " written, " +
                                  std::to_string(count.get<int>()) + " expected");
        }
    }
    for (const auto& [type, count] : found.items()) {
        if (!expected.contains(type)) differences.push_back(type + ": " + std::to_string(count.get<int>()) + " written, none expected");
    }
    return differences;
}

}  // namespace PlintorTesting

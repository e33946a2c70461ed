/*
 * Keeps named handles as pairs of name and optional value, in the order the names were first set,
 * and searches them linearly. Setting a known name overwrites its value in place, so names stay
 * unique. A name set without a value still counts as an entry: Names lists it, GetHandles leaves
 * it out.
 */
#include "draftel/dwg/readers/DwgHeaderHandlesCollection.h"

#include <algorithm>

namespace Draftel::IO::DWG {

std::optional<std::uint64_t> DwgHeaderHandlesCollection::GetHandle(const std::string& name) const {
    const auto found = std::find_if(handles_.begin(), handles_.end(), [&](const auto& entry) { return entry.first == name; });
    // An unknown name and a name stored without a value both give nullopt.
    return found != handles_.end() ? found->second : std::nullopt;
}

void DwgHeaderHandlesCollection::SetHandle(const std::string& name, std::optional<std::uint64_t> value) {
    const auto found = std::find_if(handles_.begin(), handles_.end(), [&](const auto& entry) { return entry.first == name; });
    if (found != handles_.end()) {
        found->second = value;
    } else {
        handles_.emplace_back(name, value);
    }
}

std::vector<std::uint64_t> DwgHeaderHandlesCollection::GetHandles() const {
    std::vector<std::uint64_t> values;
    for (const auto& entry : handles_) {
        if (entry.second) values.push_back(*entry.second);
    }
    return values;
}

std::vector<std::string> DwgHeaderHandlesCollection::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : handles_) names.push_back(entry.first);
    return names;
}

}  // namespace Draftel::IO::DWG

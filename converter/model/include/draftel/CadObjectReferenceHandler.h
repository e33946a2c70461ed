#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Draftel {

class CadObject;

// The register through which a table or named collection knows which objects refer to its entries
// by name, so that it can re-point them. Keys compare exactly; one latest holder per owner.
template <typename TEntry>
class CadObjectReferenceHandler {
public:
    using AssignAction = std::function<void(const std::shared_ptr<TEntry>&)>;

    struct ReferenceHolder {
        const CadObject* Owner;
        AssignAction AssignTo;
    };

    void AddReference(const std::string& key, const CadObject* owner, AssignAction assignTo) {
        auto holder = std::make_shared<ReferenceHolder>(ReferenceHolder{owner, std::move(assignTo)});
        byKey_[key].push_back(holder);
        byOwner_[owner] = holder;
    }

    void RemoveReference(const std::string& key, const CadObject* owner) {
        const auto set = byKey_.find(key);
        const auto latest = byOwner_.find(owner);
        if (set == byKey_.end() || latest == byOwner_.end()) return;
        auto& holders = set->second;
        std::erase(holders, latest->second);
        if (holders.empty()) byKey_.erase(set);
    }

    // Drops the key and hands value to every holder that was registered under it.
    void RemoveReference(const std::string& key, const std::shared_ptr<TEntry>& value) {
        const auto set = byKey_.find(key);
        if (set == byKey_.end()) return;
        const auto holders = set->second;
        byKey_.erase(set);
        for (const auto& holder : holders) holder->AssignTo(value);
    }

    // Moves the holders of oldKey to newKey (replacing any there).
    void Rename(const std::string& oldKey, const std::string& newKey) {
        const auto set = byKey_.find(oldKey);
        if (set == byKey_.end()) return;
        auto holders = std::move(set->second);
        byKey_.erase(set);
        byKey_[newKey] = std::move(holders);
    }

    std::size_t CountFor(const std::string& key) const {
        const auto set = byKey_.find(key);
        return set == byKey_.end() ? 0 : set->second.size();
    }

private:
    std::unordered_map<std::string, std::vector<std::shared_ptr<ReferenceHolder>>> byKey_;
    std::unordered_map<const CadObject*, std::shared_ptr<ReferenceHolder>> byOwner_;
};

}  // namespace Draftel

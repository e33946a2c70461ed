#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Draftel {

class CadObject;

// A table or named-object collection whose entries objects refer to by name.
template <typename TEntry>
class INamedEntryContainer {
public:
    using AssignAction = std::function<void(const std::shared_ptr<TEntry>&)>;
    virtual ~INamedEntryContainer() = default;
    // Makes owner refer to the container's entry of entry's name (adding entry when the name is new).
    virtual std::shared_ptr<TEntry> UpdateReference(CadObject* owner, const std::shared_ptr<TEntry>& entry,
                                                    AssignAction assignValue) = 0;
    virtual void RemoveReference(const std::string& name, const CadObject* owner) = 0;
    // RemoveReference of the name the owner held (none when empty), then UpdateReference; a
    // container may do both in one step.
    virtual std::shared_ptr<TEntry> ReplaceReference(CadObject* owner, const std::string& heldName,
                                                     const std::shared_ptr<TEntry>& entry, AssignAction assignValue) {
        if (!heldName.empty()) RemoveReference(heldName, owner);
        return UpdateReference(owner, entry, std::move(assignValue));
    }
    // The container's entry of that name, or null.
    virtual std::shared_ptr<TEntry> FindEntry(const std::string& name) const = 0;
};

}  // namespace Draftel

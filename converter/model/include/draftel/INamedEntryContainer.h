#pragma once

#include <memory>
#include <string>

namespace Draftel {

class CadObject;

// A table or named-object collection whose entries objects refer to by name.
template <typename TEntry>
class INamedEntryContainer {
public:
    virtual ~INamedEntryContainer() = default;
    // Makes owner refer to the container's entry of entry's name (adding entry when the name is new):
    // target, the owner's own slot for it, is given that entry now and kept pointing at the entry
    // the name stands for. The target must live as long as the owner.
    virtual std::shared_ptr<TEntry> UpdateReference(CadObject* owner, const std::shared_ptr<TEntry>& entry,
                                                    std::shared_ptr<TEntry>& target) = 0;
    virtual void RemoveReference(const std::string& name, const CadObject* owner) = 0;
    // RemoveReference of the name the owner held (none when empty), then UpdateReference; a
    // container may do both in one step.
    virtual std::shared_ptr<TEntry> ReplaceReference(CadObject* owner, const std::string& heldName,
                                                     const std::shared_ptr<TEntry>& entry,
                                                     std::shared_ptr<TEntry>& target) {
        if (!heldName.empty()) RemoveReference(heldName, owner);
        return UpdateReference(owner, entry, target);
    }
    // The container's entry of that name, or null.
    virtual std::shared_ptr<TEntry> FindEntry(const std::string& name) const = 0;
};

}  // namespace Draftel

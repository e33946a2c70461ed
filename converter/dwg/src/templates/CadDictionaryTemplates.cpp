/*
 * Turns the name and handle pairs collected for a dictionary into real entries once the objects
 * can be looked up by handle. AddEntry fills the list first; build then resolves each handle,
 * refuses objects that lead back to the dictionary and adds the rest. A bad entry is reported and
 * skipped, so the others still get in. The variant with a default entry runs the same build before
 * resolving its extra handle.
 */
#include "draftel/dwg/templates/CadDictionaryTemplates.h"

#include <algorithm>

#include "HoldingLoops.h"
#include "draftel/dwg/builders/CadDocumentBuilder.h"

namespace Draftel::IO::Templates {

// The first entry under a name wins; a later one is refused with false and its handle is not kept.
// Names are compared exactly, case included.
bool CadDictionaryTemplate::AddEntry(const std::string& name, std::uint64_t handle) {
    const bool listed = std::any_of(Entries.begin(), Entries.end(), [&](const auto& entry) { return entry.first == name; });
    if (listed) return false;
    Entries.emplace_back(name, handle);
    return true;
}

void CadDictionaryTemplate::build(CadDocumentBuilder& builder) {
    CadTemplate::build(builder);
    const auto dictionary = Object();
    CadDocument& document = builder.DocumentToBuild;

    // The owner handle must be present and zero; a missing one does not qualify. The first such
    // dictionary built becomes the root, and later ones are built as ordinary dictionaries.
    if (OwnerHandle && *OwnerHandle == 0 && !document.RootDictionary()) {
        dictionary->SetOwner(&document);
        document.SetRootDictionary(dictionary);
        document.RegisterCollection(*dictionary);
    }

    for (const auto& [name, handle] : Entries) {
        std::shared_ptr<Objects::NonGraphicalObject> entry;
        if (!builder.TryGetCadObject(handle, entry)) {
            builder.Notify("Entry not found " + name + "|" + std::to_string(handle.value_or(0)) + " for dictionary " +
                               dictionary->Name() + "|" + std::to_string(dictionary->Handle()),
                           NotificationType::Warning);
            continue;
        }
        // Must come before Add, which would otherwise close a loop of holders.
        if (WouldHoldItself(*dictionary, *entry)) {
            builder.Notify("Entry " + name + "|" + std::to_string(entry->Handle()) + " of dictionary " +
                               dictionary->Name() + "|" + std::to_string(dictionary->Handle()) +
                               " leads back to the dictionary; it is left out",
                           NotificationType::Warning);
            continue;
        }
        try {
            // An object's own name takes precedence over the listed one: an entry listed as A
            // whose object is named B is added under B.
            if (entry->Name().empty()) entry->SetName(name);
            dictionary->Add(entry->Name(), entry);
        } catch (const Draftel::Exception&) {
            builder.Notify("Error when trying to add the entry " + entry->Name() + " to " + dictionary->Name() + "|" +
                               std::to_string(dictionary->Handle()),
                           NotificationType::Error, std::current_exception());
        }
    }
}

void CadDictionaryWithDefaultTemplate::build(CadDocumentBuilder& builder) {
    CadDictionaryTemplate::build(builder);
    std::shared_ptr<Draftel::CadObject> defaultEntry;
    if (!builder.TryGetCadObject(DefaultEntryHandle, defaultEntry)) return;
    const auto dictionary = std::static_pointer_cast<Objects::CadDictionaryWithDefault>(CadObject());
    // The default entry has its own handle outside Entries, so the loop above has not checked it.
    if (WouldHoldItself(*dictionary, *defaultEntry)) {
        builder.Notify("Default entry " + std::to_string(defaultEntry->Handle()) + " of dictionary " +
                           std::to_string(dictionary->Handle()) + " leads back to the dictionary; it is left out",
                       NotificationType::Warning);
        return;
    }
    dictionary->SetDefaultEntry(defaultEntry);
}

}  // namespace Draftel::IO::Templates

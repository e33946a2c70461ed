/*
 * Searches everything reachable from the held object, through extended dictionaries, entries and
 * default entries, until it meets the holder or runs out of objects.
 */
#include "HoldingLoops.h"

#include <unordered_set>
#include <vector>

#include "draftel/Objects/CadDictionaryWithDefault.h"

namespace Draftel::IO::Templates {

bool WouldHoldItself(const CadObject& holder, const CadObject& held) {
    // An explicit stack: a file can nest dictionaries deeper than the call stack would take.
    std::vector<const CadObject*> pending{&held};
    // Objects already expanded are skipped, so the search ends even if the links already contain a
    // loop.
    std::unordered_set<const CadObject*> seen;
    while (!pending.empty()) {
        const CadObject* object = pending.back();
        pending.pop_back();
        // If A is to take dictionary B and B lists A, B is popped first and pushes A; A is popped
        // next and gives true.
        if (object == &holder) return true;
        if (!seen.insert(object).second) continue;
        if (const auto& extended = object->XDictionary()) pending.push_back(extended.get());
        const auto* dictionary = dynamic_cast<const Objects::CadDictionary*>(object);
        if (!dictionary) continue;
        for (const auto& entry : dictionary->Entries()) pending.push_back(entry.get());
        if (const auto* withDefault = dynamic_cast<const Objects::CadDictionaryWithDefault*>(dictionary)) {
            if (const auto& fallback = withDefault->DefaultEntry()) pending.push_back(fallback.get());
        }
    }
    return false;
}

}  // namespace Draftel::IO::Templates

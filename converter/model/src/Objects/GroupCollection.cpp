#include "draftel/Objects/Collections/GroupCollection.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "draftel/Exceptions.h"

namespace Draftel::Objects::Collections {

namespace {
// The number of an anonymous group's name: its first run of decimal digits. Names without digits,
// or whose digits do not fit a signed 32-bit number, carry none.
bool numberOf(const std::string& name, std::int32_t& number) {
    const auto start = name.find_first_of("0123456789");
    if (start == std::string::npos) return false;
    const char* first = name.data() + start;
    const char* last = first;
    const char* end = name.data() + name.size();
    while (last != end && *last >= '0' && *last <= '9') ++last;
    const auto result = std::from_chars(first, last, number);
    return result.ec == std::errc() && result.ptr == last;
}
}  // namespace

void GroupCollection::Add(const std::shared_ptr<Group>& entry) {
    if (!entry) throw ArgumentNullException("entry");
    for (const auto& entity : entry->Entities()) {
        if (entity->Document() != Dictionary()->Document()) {
            throw InvalidOperationException(
                "Entities in a group must be in the same document as the group being added.");
        }
    }
    if (entry->IsUnnamed()) {
        std::int64_t highest = 0;
        for (const auto& group : Entries()) {
            std::int32_t number = 0;
            if (group->IsUnnamed() && numberOf(group->Name(), number) && number > highest) highest = number;
        }
        entry->SetName("*D" + std::to_string(highest + 1));
    }
    ObjectDictionaryCollection::Add(entry);
}

}  // namespace Draftel::Objects::Collections

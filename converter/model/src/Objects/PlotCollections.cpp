/*
 * Protects the model layout and the default paper layout from removal by name and fills a scale
 * collection with the standard plot scales.
 */
#include "draftel/Objects/Collections/LayoutCollection.h"
#include "draftel/Objects/Collections/ScaleCollection.h"
#include "draftel/util/CaseInsensitive.h"

namespace Draftel::Objects::Collections {

bool LayoutCollection::Remove(const std::string& name, std::shared_ptr<Layout>& entry) {
    // Both names are tested ignoring case before the dictionary is touched, so a refusal changes
    // nothing.
    if (Vexutil::Text::EqualsIgnoreCase(name, Layout::ModelLayoutName) ||
        Vexutil::Text::EqualsIgnoreCase(name, Layout::PaperLayoutName)) {
        throw ArgumentException("The Layout " + name + " cannot be removed.");
    }
    return ObjectDictionaryCollection::Remove(name, entry);
}

void ScaleCollection::CreateDefaults() {
    struct Standard {
        const char* Name;
        double Paper;
        double Drawing;
    };
    static const Standard scales[] = {
        {"1:1", 1, 1},   {"1:2", 1, 2},   {"1:4", 1, 4},   {"1:5", 1, 5},   {"1:8", 1, 8},  {"1:10", 1, 10},
        {"1:16", 1, 16}, {"1:20", 1, 20}, {"1:30", 1, 30}, {"1:40", 1, 40}, {"1:50", 1, 50}, {"1:100", 1, 100},
        {"2:1", 2, 1},   {"4:1", 4, 1},   {"8:1", 8, 1},   {"10:1", 10, 1}, {"100:1", 100, 1},
    };
    for (const auto& scale : scales) {
        // Going through string_view compares the text, not the addresses. The entry {"1:50", 1,
        // 50} becomes one paper unit for 50 drawing units.
        Dictionary()->TryAdd(std::make_shared<Scale>(scale.Name, scale.Paper, scale.Drawing,
                                                     std::string_view(scale.Name) == Scale::DefaultName));
    }
}

}  // namespace Draftel::Objects::Collections

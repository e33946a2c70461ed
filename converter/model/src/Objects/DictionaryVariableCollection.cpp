/*
 * Fills a variable dictionary with the default settings it lacks, each stored as a name and a text
 * value.
 */
#include "draftel/Objects/Collections/DictionaryVariableCollection.h"

#include <utility>

namespace Draftel::Objects::Collections {

void DictionaryVariableCollection::CreateDefaults() {
    static const std::pair<const char*, const char*> defaults[] = {
        {DictionaryVariable::CurrentMultiLeaderStyle, "Standard"},
        {DictionaryVariable::CurrentAnnotationScale, "1:1"},
        {DictionaryVariable::CurrentTableStyle, "Standard"},
        {DictionaryVariable::WipeoutFrame, "1"},
        {"CVIEWDETAILSTYLE", "Metric50"},
        {"CVIEWSECTIONSTYLE", "Metric50"},
    };
    for (const auto& [name, value] : defaults) {
        // The check keeps a value that is already present, so repeated calls add nothing new and
        // overwrite nothing.
        if (!ContainsKey(name)) Dictionary()->Add(std::make_shared<DictionaryVariable>(name, value));
    }
}

}  // namespace Draftel::Objects::Collections

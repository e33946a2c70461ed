/*
 * Replaces the raw handles in an XRecord's entries with links to the objects they name.
 */
#include "draftel/dwg/templates/CadXRecordTemplate.h"

#include "draftel/dwg/builders/CadDocumentBuilder.h"

namespace Draftel::IO::Templates {

void CadXRecordTemplate::build(CadDocumentBuilder& builder) {
    CadTemplate::build(builder);
    for (const auto& entry : HandleEntries) {
        // An entry whose value holds something other than a handle is left as it is.
        const auto* handle = std::get_if<std::uint64_t>(&entry->Value);
        if (handle == nullptr) continue;
        std::shared_ptr<Draftel::CadObject> object;
        if (builder.TryGetCadObject(*handle, object)) {
            // A weak pointer keeps the record from owning its target. The assignment also ends the
            // life of the number that handle points to, so handle must not be read after it.
            entry->Value = std::weak_ptr<Draftel::CadObject>(object);
        } else {
            builder.Notify("XRecord with handle " + std::to_string(CadObject()->Handle()) + " reference with handle " +
                               std::to_string(*handle) + " not found.",
                           NotificationType::Warning);
        }
    }
}

}  // namespace Draftel::IO::Templates

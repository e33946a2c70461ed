/*
 * Links a viewport table entry to its base and named UCS, using one shared lookup for both after
 * the base template step.
 */
#include "draftel/dwg/templates/CadViewTemplates.h"

#include "draftel/Tables/UCS.h"

namespace Draftel::IO::Templates {

void CadVPortTemplate::build(CadDocumentBuilder& builder) {
    CadTemplate::build(builder);
    const auto vport = Object();
    // On failure the target keeps its value. A missing handle or handle 0 counts as no reference
    // and stays silent; a handle such as 31 that leads to no UCS is reported, with the text in
    // what naming the reference.
    const auto resolve = [&](std::optional<std::uint64_t> handle, std::shared_ptr<Tables::UCS>& target, const char* what) {
        std::shared_ptr<Tables::UCS> ucs;
        if (builder.TryGetCadObject(handle, ucs)) {
            target = ucs;
        } else if (handle && *handle != 0) {
            builder.Notify(std::string(what) + " with handle " + std::to_string(*handle) + " not found for viewport " +
                               std::to_string(vport->Handle()),
                           NotificationType::Warning);
        }
    };
    resolve(BaseUcsHandle, vport->BaseUcs, "Base UCS");
    resolve(NamedUcsHandle, vport->NamedUcs, "Named UCS");
}

}  // namespace Draftel::IO::Templates

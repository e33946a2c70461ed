// GROUP: a named set of entities, listed by handle.
#include "draftel/Objects/Group.h"
#include "draftel/dxf/DxfObjectRecords.h"
#include "draftel/dxf/DxfObjectsSectionWriter.h"

namespace Draftel::IO::DXF::Records {

// Writes the description, the two flags as 16-bit 0 or 1, then one 340 handle per member in stored
// order; no member count comes first, so an empty group simply ends after its flags.
void WriteGroup(DxfObjectsSectionWriter& section, Objects::Group& group) {
    IDxfStreamWriter& writer = section.Stream();
    writer.Write(100, "AcDbGroup");
    writer.Write(300, group.Description);
    writer.Write(70, static_cast<std::int16_t>(group.IsUnnamed() ? 1 : 0));
    writer.Write(71, static_cast<std::int16_t>(group.Selectable ? 1 : 0));
    for (const auto& entity : group.Entities()) writer.WriteHandle(340, entity.get());
}

}  // namespace Draftel::IO::DXF::Records

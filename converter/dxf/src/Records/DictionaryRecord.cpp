/*
 * Writes a dictionary as pairs of entry name and handle, and adds each entry it lists to the
 * section's held objects. An entry that fails one of the checks is left out of both, so the two
 * stay in step. A dictionary with a default adds a subclass part of its own at the end.
 */
#include "draftel/Objects/CadDictionaryWithDefault.h"
#include "draftel/dxf/DxfObjectRecords.h"
#include "draftel/dxf/DxfObjectsSectionWriter.h"

namespace Draftel::IO::DXF::Records {

void WriteDictionary(DxfObjectsSectionWriter& section, Objects::CadDictionary& dictionary) {
    IDxfStreamWriter& writer = section.Stream();
    writer.Write(100, "AcDbDictionary");
    writer.Write(280, dictionary.HardOwnerFlag);
    writer.Write(281, static_cast<std::int32_t>(dictionary.ClonningFlags));

    const std::vector<std::string> names = dictionary.EntryNames();
    const std::vector<std::uint64_t> handles = dictionary.EntryHandles();
    // Names and handles are matched by position, and the shorter list ends the loop.
    for (std::size_t i = 0; i < names.size() && i < handles.size(); ++i) {
        std::shared_ptr<Objects::NonGraphicalObject> entry;
        if (!dictionary.TryGetEntry(names[i], entry)) continue;
        const auto* child = dynamic_cast<const Objects::CadDictionary*>(entry.get());
        // An empty child dictionary is dropped together with its name.
        if (child && child->Count() == 0) continue;
        if (std::string_view(entry->TypeInfo().FullName) == "Draftel.Objects.XRecord" &&
            !section.Configuration.WriteXRecords) {
            continue;
        }
        if (names[i] == Objects::CadDictionary::AcadMaterial) continue;
        if (!section.isObjectSupported(*entry)) continue;
        writer.Write(3, names[i]);
        // 360 is a hard owner handle and 350 a soft one, so the code has to agree with the flag
        // written in group 280.
        writer.Write(dictionary.HardOwnerFlag ? 360 : 350, handles[i]);
        section.Holder.Objects.push_back(entry);
    }

    // Compares the exact type, so a type derived from the one with a default would not get this
    // part.
    if (&dictionary.TypeInfo() == &Objects::CadDictionaryWithDefault::StaticTypeInfo()) {
        writer.Write(100, "AcDbDictionaryWithDefault");
        const auto& withDefault = static_cast<const Objects::CadDictionaryWithDefault&>(dictionary);
        if (const auto& entry = withDefault.DefaultEntry()) writer.Write(340, entry->Handle());
    }
}

}  // namespace Draftel::IO::DXF::Records

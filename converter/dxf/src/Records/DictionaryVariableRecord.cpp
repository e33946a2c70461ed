/*
 * Writes a dictionary variable as its subclass marker, followed by its value in group 1 and its
 * schema number in group 280, both through the type's class map.
 */
#include "draftel/Objects/DictionaryVariable.h"
#include "draftel/dxf/DxfObjectRecords.h"
#include "draftel/dxf/DxfObjectsSectionWriter.h"

namespace Draftel::IO::DXF::Records {

void WriteDictionaryVariable(DxfObjectsSectionWriter& section, Objects::DictionaryVariable& variable) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Objects::DictionaryVariable>();
    writer.Write(100, "DictionaryVariables");
    writer.Write(1, variable.Value, &map);
    writer.Write(280, variable.ObjectSchemaNumber, &map);
}

}  // namespace Draftel::IO::DXF::Records

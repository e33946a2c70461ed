/*
 * Writes one CLASS record for each class registered in the drawing, in the order the collection
 * gives them; the fields are fixed except for the instance count under 91, which depends on the
 * version of the drawing.
 */
#include "draftel/dxf/DxfClassesSectionWriter.h"

namespace Draftel::IO::DXF {

void DxfClassesSectionWriter::writeSection() {
    // The instance count joined the record after AC1015.
    const bool withInstanceCount = _document.Header->Version > ACadVersion::AC1015;
    for (const auto& record : _document.Classes().Values()) {
        _writer.Write(0, "CLASS");
        _writer.Write(1, record->DxfName);
        _writer.Write(2, record->CppClassName);
        _writer.Write(3, record->ApplicationName);
        _writer.Write(90, static_cast<std::int32_t>(record->ProxyFlags));
        if (withInstanceCount) _writer.Write(91, record->InstanceCount);
        _writer.Write(280, record->WasZombie);
        _writer.Write(281, record->IsAnEntity);
    }
}

}  // namespace Draftel::IO::DXF

#include "draftel/dxf/DxfHeaderSectionWriter.h"

#include "draftel/CadSystemVariable.h"
#include "draftel/util/Flags.h"

namespace Draftel::IO::DXF {

void DxfHeaderSectionWriter::writeSection() {
    const CadHeader& header = *_document.Header;
    GetHeaderMap().ForEach([&](const std::string& name, const CadSystemVariable& variable) {
        if (!Configuration.WriteAllHeaderVariables && !Configuration.HeaderVariables.contains(name)) return;
        if (Vexutil::Extensions::HasFlag(variable.ReferenceType(), DxfReferenceType::Ignored)) return;
        if (std::holds_alternative<std::monostate>(variable.GetValue(header))) return;

        _writer.Write(9, name);
        if (name == "$HANDSEED") {
            _writer.Write(5, header.HandleSeed);
            return;
        }
        if (name == "$CECOLOR") {
            const Color color = header.CurrentEntityColor;
            const std::int16_t index = color.IsTrueColor()
                                           ? static_cast<std::int16_t>(Color::ApproxIndex(color.R(), color.G(), color.B()))
                                           : color.Index();
            _writer.Write(62, index);
            return;
        }
        for (int code : variable.DxfCodes()) {
            const DxfValue value = variable.GetSystemValue(code, header);
            if (std::holds_alternative<std::monostate>(value)) continue;
            _writer.Write(code, DxfStreamValue::FromDxfValue(value));
        }
    });
}

}  // namespace Draftel::IO::DXF

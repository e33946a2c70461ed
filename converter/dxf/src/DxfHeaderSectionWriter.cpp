#include "draftel/dxf/DxfHeaderSectionWriter.h"

#include <cmath>
#include <string>
#include <type_traits>
#include <variant>

#include "draftel/CadSystemVariable.h"
#include "draftel/CadUtils.h"
#include "draftel/dxf/RecordHandles.h"
#include "draftel/util/Flags.h"

namespace Draftel::IO::DXF {

namespace {

// DXF files name the Windows code pages "ANSI_<number>", and other readers know them only so; the
// model names four of them after their character sets ("gb2312", "kcs5601", "big5", "johab"),
// which those readers take for an unknown page, decoding every text as Windows-1252.
std::string dxfCodePageName(const std::string& name) {
    const auto number = static_cast<int>(CadUtils::GetCodePage(name));
    const bool windowsPage = number == 874 || number == 932 || number == 936 || number == 949 || number == 950 ||
                             number == 1361 || (number >= 1250 && number <= 1258);
    return windowsPage ? "ANSI_" + std::to_string(number) : name;
}

// A variable is written whole or not at all: a point variable without one of its components is a
// header readers refuse.
bool hasNonFiniteValue(const CadSystemVariable& variable, const CadHeader& header) {
    for (int code : variable.DxfCodes()) {
        const DxfValue value = variable.GetSystemValue(code, header);
        if (const double* real = std::get_if<double>(&value); real && !std::isfinite(*real)) return true;
    }
    return false;
}

// Codes 290 to 299 carry a switch, 0 or 1; a variable stored as a bit of the drawing's flags
// ($PSTYLEMODE holds 8192) is on whenever it is not 0.
DxfValue asSwitchWhereNeeded(int code, const DxfValue& value) {
    if (code < 290 || code > 299) return value;
    return std::visit(
        [&](const auto& number) -> DxfValue {
            using T = std::decay_t<decltype(number)>;
            if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
                return number != 0;
            } else {
                return value;
            }
        },
        value);
}

}  // namespace

void DxfHeaderSectionWriter::writeSection() {
    const CadHeader& header = *_document.Header;
    GetHeaderMap().ForEach([&](const std::string& name, const CadSystemVariable& variable) {
        if (!Configuration.WriteAllHeaderVariables && !Configuration.HeaderVariables.contains(name)) return;
        if (Vexutil::Extensions::HasFlag(variable.ReferenceType(), DxfReferenceType::Ignored)) return;
        if (std::holds_alternative<std::monostate>(variable.GetValue(header))) return;

        if (hasNonFiniteValue(variable, header)) {
            notify("Header variable " + name + " is not a finite number; it is left out", NotificationType::Warning);
            return;
        }

        writeWholeRecord(name, [&] { writeVariable(name, variable, header); });
    });
}

void DxfHeaderSectionWriter::writeVariable(const std::string& name, const CadSystemVariable& variable,
                                           const CadHeader& header) {
    _writer.Write(9, name);
    if (name == "$HANDSEED") {
        _writer.Write(5, header.HandleSeed);
        if (Holder.Handles) Holder.Handles->SeedWritten(header.HandleSeed);
        return;
    }
    if (name == "$DWGCODEPAGE") {
        _writer.Write(3, dxfCodePageName(header.CodePage));
        return;
    }
    const DxfValue stored = variable.GetValue(header);
    for (int code : variable.DxfCodes()) {
        // A colour variable's index code takes the nearest index of a true colour: -1 names no colour.
        if (const auto* color = std::get_if<Color>(&stored); color && code != 420) {
            _writer.Write(code, color->NearestIndex());
            continue;
        }
        const DxfValue value = variable.GetSystemValue(code, header);
        if (std::holds_alternative<std::monostate>(value)) continue;
        _writer.Write(code, DxfStreamValue::FromDxfValue(asSwitchWhereNeeded(code, value)));
    }
}

}  // namespace Draftel::IO::DXF

#include "draftel/dxf/DxfStreamWriterBase.h"

#include <cmath>

#include "draftel/DxfDeclarations.h"
#include "draftel/dxf/DxfException.h"
#include "draftel/math/MathHelper.h"

namespace Draftel::IO {

namespace {

bool textNeedsDxfEscape(const std::string& text) {
    // One pass over the text: every value written is asked, and most are short names.
    for (const char c : text) {
        if (c == '^' || c == '\n' || c == '\r' || c == '\t') return true;
    }
    return false;
}

bool isChunkCode(int code) {
    const GroupCodeValueType kind = GroupCodeValue::TransformValue(code);
    return kind == GroupCodeValueType::Chunk || kind == GroupCodeValueType::ExtendedDataChunk;
}

// A real number under a code of another type is the writer's own fault and fails as such below.
bool isRealCode(int code) {
    const GroupCodeValueType kind = GroupCodeValue::TransformValue(code);
    return kind == GroupCodeValueType::Double || kind == GroupCodeValueType::Point3D ||
           kind == GroupCodeValueType::ExtendedDataDouble;
}

}  // namespace

void DxfStreamWriterBase::Write(DxfCode code, const DxfStreamValue& value, const DxfClassMap* map) {
    Write(static_cast<int>(code), value, map);
}

void DxfStreamWriterBase::Write(DxfCode code, const Vexmath::XY& vector, const DxfClassMap* map) {
    Write(static_cast<int>(code), vector, map);
}

void DxfStreamWriterBase::Write(DxfCode code, const Vexmath::XYZ& vector, const DxfClassMap* map) {
    Write(static_cast<int>(code), vector, map);
}

void DxfStreamWriterBase::Write(int code, const DxfStreamValue& value, const DxfClassMap* map) {
    if (value.IsAbsent()) return;
    // An empty chunk has no line to stand on: it is left out like an absent value rather than
    // leaving a code line without its data.
    if (const auto* bytes = value.Get<DxfStreamValue::Bytes>(); bytes && bytes->empty() && isChunkCode(code)) return;

    const DxfStreamValue* toWrite = &value;
    DxfStreamValue transformed;
    if (map) {
        if (const DxfProperty* property = map->DxfProperties.Find(code)) {
            const DxfReferenceType flags = property->ReferenceType();
            if ((flags & DxfReferenceType::Optional) != DxfReferenceType::None && !writeOptional_) return;
            if ((flags & DxfReferenceType::IsAngle) != DxfReferenceType::None) {
                const double* radians = value.Get<double>();
                if (!radians) {
                    throw Draftel::Exceptions::DxfException("Group code " + std::to_string(code) +
                                                            " is an angle and needs a real number.");
                }
                transformed = DxfStreamValue(Vexmath::MathHelper::RadiansToDegrees(*radians));
                toWrite = &transformed;
            }
        }
    }

    if (const double* real = toWrite->Get<double>(); real && !std::isfinite(*real) && isRealCode(code)) {
        leaveOutNonFinite(code);
        return;
    }
    if (code == 0) {
        if (const auto* name = toWrite->Get<std::string>()) record_ = *name;
    }

    writeDxfCode(code);
    // Most texts hold nothing to escape and are passed on as they are, without a copy.
    const auto* text = toWrite->Get<std::string>();
    if (text && textNeedsDxfEscape(*text)) {
        writeValue(code, DxfStreamValue(EscapeText(*text)));
    } else {
        writeValue(code, *toWrite);
    }
}

void DxfStreamWriterBase::Write(int code, const Vexmath::XY& vector, const DxfClassMap* map) {
    if (!std::isfinite(vector.X) || !std::isfinite(vector.Y)) {
        leaveOutNonFinite(code);
        return;
    }
    for (int i = 0; i < 2; ++i) Write(code + 10 * i, DxfStreamValue(vector[i]), map);
}

void DxfStreamWriterBase::Write(int code, const Vexmath::XYZ& vector, const DxfClassMap* map) {
    if (!std::isfinite(vector.X) || !std::isfinite(vector.Y) || !std::isfinite(vector.Z)) {
        leaveOutNonFinite(code);
        return;
    }
    for (int i = 0; i < 3; ++i) Write(code + 10 * i, DxfStreamValue(vector[i]), map);
}

void DxfStreamWriterBase::WriteCmColor(int code, const Color& color, const DxfClassMap* map) {
    if (GroupCodeValue::TransformValue(code) == GroupCodeValueType::Int16) {
        Write(code, DxfStreamValue(color.NearestIndex()));
        return;
    }
    Write(code, DxfStreamValue(ColorWord(color)), map);
}

void DxfStreamWriterBase::WriteHandle(int code, const IHandledCadObject* object, const DxfClassMap* map) {
    if (!object) return;
    Write(code, DxfStreamValue(object->Handle()), map);
}

void DxfStreamWriterBase::WriteName(int code, const INamedCadObject* object, const DxfClassMap* map) {
    if (!object) return;
    Write(code, DxfStreamValue(object->Name()), map);
}

void DxfStreamWriterBase::WriteTrueColor(int code, const Color& color, const DxfClassMap* map) {
    Write(code, DxfStreamValue(TrueColorValue(color)), map);
}

// One pass: no replacement brings in a character that another replacement would change again.
std::string DxfStreamWriterBase::EscapeText(const std::string& text) {
    if (!textNeedsDxfEscape(text)) return text;
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        switch (c) {
            case '^': out += "^ "; break;
            case '\n': out += "^J"; break;
            case '\r': out += "^M"; break;
            case '\t': out += "^I"; break;
            default: out += c; break;
        }
    }
    return out;
}

std::int32_t DxfStreamWriterBase::TrueColorValue(const Color& color) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(color.R()) << 16) |
                                     (static_cast<std::uint32_t>(color.G()) << 8) | color.B());
}

std::int32_t DxfStreamWriterBase::ColorWord(const Color& color) {
    // The top byte says how the colour is given: by layer, by block, as RGB or as an index.
    if (color.IsTrueColor()) {
        return static_cast<std::int32_t>(0xC2000000u | static_cast<std::uint32_t>(TrueColorValue(color)));
    }
    if (color.IsByLayer()) return static_cast<std::int32_t>(0xC0000000u);
    if (color.IsByBlock()) return static_cast<std::int32_t>(0xC1000000u);
    return static_cast<std::int32_t>(0xC3000000u | (static_cast<std::uint32_t>(color.Index()) & 0xFFu));
}

}  // namespace Draftel::IO

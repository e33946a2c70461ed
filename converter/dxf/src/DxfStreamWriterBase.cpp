#include "draftel/dxf/DxfStreamWriterBase.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "draftel/DxfDeclarations.h"
#include "draftel/dxf/DxfException.h"
#include "draftel/math/MathHelper.h"

namespace Draftel::IO {

namespace {

// Whether a byte is one that EscapeText replaces: the caret and every control byte.
struct EscapedBytes {
    bool Of[256] = {};
    constexpr EscapedBytes() {
        Of[static_cast<unsigned char>('^')] = true;
        for (int byte = 0; byte < 0x20; ++byte) Of[byte] = true;
    }
};
constexpr EscapedBytes escapedBytes;

bool textNeedsDxfEscape(std::string_view text) {
    // Every text written is asked. Eight bytes at a time: a word goes on to the byte test only when
    // it holds a "^" or a byte below 32.
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    const char* at = text.data();
    std::size_t left = text.size();
    for (; left >= 8; at += 8, left -= 8) {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        const std::uint64_t carets = word ^ (ones * static_cast<unsigned char>('^'));
        const bool mayEscape = (((word - ones * 0x20) & ~word) | ((carets - ones) & ~carets)) & highs;
        if (mayEscape) {
            for (std::size_t i = 0; i < 8; ++i) {
                if (escapedBytes.Of[static_cast<unsigned char>(at[i])]) return true;
            }
        }
    }
    for (; left > 0; ++at, --left) {
        if (escapedBytes.Of[static_cast<unsigned char>(*at)]) return true;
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

namespace {

struct LastingMaps {
    std::mutex Guard;
    // The rules of each map, held without their type, which is the stream's own.
    std::unordered_map<const DxfClassMap*, std::shared_ptr<const void>> Rules;
};

LastingMaps& lastingMaps() {
    static LastingMaps maps;
    return maps;
}

}  // namespace

void DxfStreamWriterBase::RegisterLastingMap(const DxfClassMap& map) {
    auto rules = std::make_shared<MapRules>();
    bool tabled = true;
    map.DxfProperties.ForEach([&](int code, const DxfProperty& property) {
        if (code < 0 || code >= MapRules::Count) {
            tabled = false;
            return;
        }
        const DxfReferenceType flags = property.ReferenceType();
        rules->Flags[code] = static_cast<std::uint8_t>(((flags & DxfReferenceType::Optional) != DxfReferenceType::None ? 1 : 0) |
                                                       ((flags & DxfReferenceType::IsAngle) != DxfReferenceType::None ? 2 : 0));
    });
    // A map with a code past the table keeps being searched.
    if (!tabled) return;
    LastingMaps& maps = lastingMaps();
    const std::lock_guard<std::mutex> lock(maps.Guard);
    maps.Rules.try_emplace(&map, std::move(rules));
}

const DxfStreamWriterBase::MapRules* DxfStreamWriterBase::rulesOf(const DxfClassMap& map) {
    for (std::size_t at = 0; at < std::size(rulesSlots_); ++at) {
        if (rulesSlots_[at].Map == &map) {
            lastRulesSlot_ = at;
            return rulesSlots_[at].Rules;
        }
    }
    const MapRules* rules = nullptr;
    {
        LastingMaps& maps = lastingMaps();
        const std::lock_guard<std::mutex> lock(maps.Guard);
        const auto found = maps.Rules.find(&map);
        if (found != maps.Rules.end()) rules = static_cast<const MapRules*>(found->second.get());
    }
    // A map without rules is remembered as such too: it is searched either way, which is right for
    // any map, and a lasting map's address is never another map's.
    rulesSlots_[nextRulesSlot_] = RulesSlot{&map, rules};
    lastRulesSlot_ = nextRulesSlot_;
    nextRulesSlot_ = (nextRulesSlot_ + 1) % std::size(rulesSlots_);
    return rules;
}

bool DxfStreamWriterBase::search(int code, const DxfClassMap& map, bool& isAngle) const {
    const DxfProperty* property = map.DxfProperties.Find(code);
    if (!property) return true;
    const DxfReferenceType flags = property->ReferenceType();
    if ((flags & DxfReferenceType::Optional) != DxfReferenceType::None && !writeOptional_) return false;
    isAngle = (flags & DxfReferenceType::IsAngle) != DxfReferenceType::None;
    return true;
}

namespace {

[[noreturn]] void refuseAngle(int code) {
    throw Draftel::Exceptions::DxfException("Group code " + std::to_string(code) + " is an angle and needs a real number.");
}

}  // namespace

void DxfStreamWriterBase::Write(int code, const DxfStreamValue& value, const DxfClassMap* map) {
    if (value.IsAbsent()) return;
    // The common kinds take their own road, which keeps the rules below.
    if (const double* real = value.Get<double>()) return writeRealPair(code, *real, map);
    if (const auto* text = value.Get<std::string>()) return WriteText(code, *text, map);
    if (const auto* integer = value.Get<std::int64_t>()) return WriteInteger(code, *integer, map);
    if (const auto* handle = value.Get<std::uint64_t>()) return WriteUnsigned(code, *handle, map);
    // An empty chunk has no line to stand on: it is left out like an absent value rather than
    // leaving a code line without its data.
    if (const auto* bytes = value.Get<DxfStreamValue::Bytes>(); bytes && bytes->empty() && isChunkCode(code)) return;

    bool isAngle = false;
    if (!admit(code, map, isAngle)) return;
    if (isAngle) refuseAngle(code);
    writeDxfCode(code);
    writeValue(code, value);
}

void DxfStreamWriterBase::WriteReal(int code, double value, const DxfClassMap* map) { writeRealPair(code, value, map); }

void DxfStreamWriterBase::writeRealPair(int code, double value, const DxfClassMap* map) {
    bool isAngle = false;
    if (!admit(code, map, isAngle)) return;
    if (isAngle) value = Vexmath::MathHelper::RadiansToDegrees(value);
    if (!std::isfinite(value) && isRealCode(code)) {
        leaveOutNonFinite(code);
        return;
    }
    writeReal(code, value);
}

void DxfStreamWriterBase::WriteText(int code, std::string_view text, const DxfClassMap* map) {
    bool isAngle = false;
    if (!admit(code, map, isAngle)) return;
    if (isAngle) refuseAngle(code);
    if (code == 0) record_.assign(text);
    // Most texts hold nothing to escape and are passed on as they are, without a copy.
    if (textNeedsDxfEscape(text)) {
        writeText(code, EscapeText(std::string(text)));
    } else {
        writeText(code, text);
    }
}

void DxfStreamWriterBase::WriteInteger(int code, std::int64_t value, const DxfClassMap* map) {
    bool isAngle = false;
    if (!admit(code, map, isAngle)) return;
    if (isAngle) refuseAngle(code);
    writeInteger(code, value);
}

void DxfStreamWriterBase::WriteUnsigned(int code, std::uint64_t value, const DxfClassMap* map) {
    bool isAngle = false;
    if (!admit(code, map, isAngle)) return;
    if (isAngle) refuseAngle(code);
    writeUnsigned(code, value);
}

void DxfStreamWriterBase::writeReal(int code, double value) {
    writeDxfCode(code);
    writeValue(code, DxfStreamValue(value));
}

void DxfStreamWriterBase::writeText(int code, std::string_view text) {
    writeDxfCode(code);
    writeValue(code, DxfStreamValue(text));
}

void DxfStreamWriterBase::writeInteger(int code, std::int64_t value) {
    writeDxfCode(code);
    writeValue(code, DxfStreamValue(value));
}

void DxfStreamWriterBase::writeUnsigned(int code, std::uint64_t value) {
    writeDxfCode(code);
    writeValue(code, DxfStreamValue(value));
}

void DxfStreamWriterBase::Write(int code, const Vexmath::XY& vector, const DxfClassMap* map) {
    if (!std::isfinite(vector.X) || !std::isfinite(vector.Y)) {
        leaveOutNonFinite(code);
        return;
    }
    writeRealPair(code, vector.X, map);
    writeRealPair(code + 10, vector.Y, map);
}

void DxfStreamWriterBase::Write(int code, const Vexmath::XYZ& vector, const DxfClassMap* map) {
    if (!std::isfinite(vector.X) || !std::isfinite(vector.Y) || !std::isfinite(vector.Z)) {
        leaveOutNonFinite(code);
        return;
    }
    writeRealPair(code, vector.X, map);
    writeRealPair(code + 10, vector.Y, map);
    writeRealPair(code + 20, vector.Z, map);
}

void DxfStreamWriterBase::WriteCmColor(int code, const Color& color, const DxfClassMap* map) {
    if (GroupCodeValue::TransformValue(code) == GroupCodeValueType::Int16) {
        WriteInteger(code, color.NearestIndex());
        return;
    }
    WriteInteger(code, ColorWord(color), map);
}

void DxfStreamWriterBase::WriteHandle(int code, const IHandledCadObject* object, const DxfClassMap* map) {
    if (!object) return;
    WriteUnsigned(code, object->Handle(), map);
}

void DxfStreamWriterBase::WriteName(int code, const INamedCadObject* object, const DxfClassMap* map) {
    if (!object) return;
    WriteText(code, object->Name(), map);
}

void DxfStreamWriterBase::WriteTrueColor(int code, const Color& color, const DxfClassMap* map) {
    WriteInteger(code, TrueColorValue(color), map);
}

// One pass: no replacement brings in a character that another replacement would change again. A
// control byte takes the caret form (line feed "^J", tab "^I", NUL "^@"): a raw one would end the
// line or be taken for the end of the text by a reader, and the caret form is the one readers undo.
std::string DxfStreamWriterBase::EscapeText(const std::string& text) {
    if (!textNeedsDxfEscape(text)) return text;
    std::string out;
    out.reserve(text.size() + 8);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '^') {
            out += "^ ";
        } else if (byte < 0x20) {
            out += '^';
            out += static_cast<char>(byte + 0x40);
        } else {
            out += c;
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

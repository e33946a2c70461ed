#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "draftel/dxf/IDxfStreamWriter.h"

namespace Draftel::IO {

// Every operation of the stream once, over the two steps that each output form supplies: the code
// line and the value.
class DxfStreamWriterBase : public IDxfStreamWriter {
public:
    using IDxfStreamWriter::Write;

    bool WriteOptional() const override { return writeOptional_; }
    void SetWriteOptional(bool value) override { writeOptional_ = value; }

    void Write(DxfCode code, const DxfStreamValue& value, const DxfClassMap* map = nullptr) override;
    void Write(DxfCode code, const Vexmath::XY& vector, const DxfClassMap* map = nullptr) override;
    void Write(DxfCode code, const Vexmath::XYZ& vector, const DxfClassMap* map = nullptr) override;
    void Write(int code, const DxfStreamValue& value, const DxfClassMap* map = nullptr) override;
    void Write(int code, const Vexmath::XY& vector, const DxfClassMap* map = nullptr) override;
    void Write(int code, const Vexmath::XYZ& vector, const DxfClassMap* map = nullptr) override;
    void WriteCmColor(int code, const Color& color, const DxfClassMap* map = nullptr) override;
    using IDxfStreamWriter::WriteHandle;
    void WriteHandle(int code, const IHandledCadObject* object, const DxfClassMap* map = nullptr) override;
    void WriteName(int code, const INamedCadObject* object, const DxfClassMap* map = nullptr) override;
    void WriteTrueColor(int code, const Color& color, const DxfClassMap* map = nullptr) override;
    void WriteReal(int code, double value, const DxfClassMap* map = nullptr) override;
    void WriteText(int code, std::string_view text, const DxfClassMap* map = nullptr) override;
    void WriteInteger(int code, std::int64_t value, const DxfClassMap* map = nullptr) override;
    void WriteUnsigned(int code, std::uint64_t value, const DxfClassMap* map = nullptr) override;

    // A real value that is NaN or infinite has no DXF form that readers accept: it is left out, group
    // code and all (a point with all its components, since readers refuse half a point), and the
    // handler (when set) hears of it with the group code and the name of the record it belongs to
    // (the text of the last "0" group).
    using NonFiniteHandler = std::function<void(int code, const std::string& record)>;
    void SetNonFiniteHandler(NonFiniteHandler handler) { nonFinite_ = std::move(handler); }
    void DivertNonFinite(const NonFiniteDiversion* diversion) override { diversion_ = diversion; }
    void ReportNonFinite(int code, const std::string& record) const override {
        if (nonFinite_) nonFinite_(code, record);
    }

    // Text with "^" as "^ ", then line feed, carriage return and tab as "^J", "^M" and "^I".
    static std::string EscapeText(const std::string& text);
    // R * 65536 + G * 256 + B of a true colour or of an index colour's palette entry.
    static std::int32_t TrueColorValue(const Color& color);
    // 0xC2RRGGBB for a true colour, 0xC0000000 by layer, 0xC1000000 by block, 0xC30000II for an index.
    static std::int32_t ColorWord(const Color& color);

    // Declares that `map` stays alive and unchanged for the rest of the program, as the section
    // writers' cached maps do: streams then read its rules from a table by code instead of searching
    // the map for every value. Any other map is searched.
    static void RegisterLastingMap(const DxfClassMap& map);

protected:
    virtual void writeDxfCode(int code) = 0;
    virtual void writeValue(int code, const DxfStreamValue& value) = 0;
    // The code line and value of one pair once the rules above have let it through (a real is finite
    // where its code carries reals; a text is escaped). By default through writeDxfCode and
    // writeValue; an output form overrides the kinds it writes faster.
    virtual void writeReal(int code, double value);
    virtual void writeText(int code, std::string_view text);
    virtual void writeInteger(int code, std::int64_t value);
    virtual void writeUnsigned(int code, std::uint64_t value);

private:
    // The optional (1) and angle (2) flags of a lasting map's codes, for the codes below Count.
    struct MapRules {
        static constexpr int Count = 1072;
        std::uint8_t Flags[Count] = {};
    };
    // What the class map says of a code: false when the pair is left out; `isAngle` when a real is
    // written in degrees.
    bool admit(int code, const DxfClassMap* map, bool& isAngle) {
        isAngle = false;
        if (!map) return true;
        const MapRules* rules = map == rulesSlots_[lastRulesSlot_].Map ? rulesSlots_[lastRulesSlot_].Rules : rulesOf(*map);
        if (!rules || static_cast<unsigned>(code) >= static_cast<unsigned>(MapRules::Count)) return search(code, *map, isAngle);
        const std::uint8_t flags = rules->Flags[code];
        if ((flags & 1) != 0 && !writeOptional_) return false;
        isAngle = (flags & 2) != 0;
        return true;
    }
    bool search(int code, const DxfClassMap& map, bool& isAngle) const;
    const MapRules* rulesOf(const DxfClassMap& map);
    void writeRealPair(int code, double value, const DxfClassMap* map);
    void leaveOutNonFinite(int code) const {
        if (diversion_) {
            (*diversion_)(code, record_);
        } else {
            ReportNonFinite(code, record_);
        }
    }

    // The rules of the lasting maps used last (a record's own map and the entity map alternate).
    struct RulesSlot {
        const DxfClassMap* Map = nullptr;
        const MapRules* Rules = nullptr;
    };
    RulesSlot rulesSlots_[4];
    std::size_t lastRulesSlot_ = 0;
    std::size_t nextRulesSlot_ = 0;
    bool writeOptional_ = true;
    NonFiniteHandler nonFinite_;
    const NonFiniteDiversion* diversion_ = nullptr;
    std::string record_;
};

}  // namespace Draftel::IO

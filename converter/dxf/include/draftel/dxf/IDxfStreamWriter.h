#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "draftel/Color.h"
#include "draftel/DxfCode.h"
#include "draftel/DxfMap.h"
#include "draftel/IHandledCadObject.h"
#include "draftel/INamedCadObject.h"
#include "draftel/dxf/DxfStreamValue.h"
#include "draftel/math/XY.h"
#include "draftel/math/XYZ.h"

namespace Draftel::IO {

// Texts that the stream takes without building a DxfStreamValue: strings, views, C strings and
// literals (a null C string is the absent value).
template <typename T>
concept DxfStreamText = std::same_as<T, std::string> || std::same_as<T, std::string_view> ||
                        std::same_as<std::decay_t<T>, const char*> || std::same_as<std::decay_t<T>, char*>;

// Integers and enumerations, kept as DxfStreamValue keeps them: a signed 64-bit number, except an
// unsigned 64-bit one (and an enumeration over one), which is a handle.
template <typename T>
concept DxfStreamInteger = (std::is_integral_v<T> && !std::same_as<T, bool>) || std::is_enum_v<T>;

// The group-code stream as the section writers see it: (code, value) pairs in, DXF out. A class map,
// when given, decides whether an optional group is written and turns angle groups into degrees.
class IDxfStreamWriter {
public:
    virtual ~IDxfStreamWriter() = default;

    // When false, groups that the class map marks optional are not written.
    virtual bool WriteOptional() const = 0;
    virtual void SetWriteOptional(bool value) = 0;

    // Finishes the output and closes the byte stream; a second close does nothing.
    virtual void Close() = 0;
    virtual void Flush() = 0;
    // Releases the output (closing it) and never fails.
    virtual void Dispose() = 0;

    // A record goes out whole or not at all: from BeginRecord on the output is held back until
    // EndRecord, which passes it on when `keep` is true and drops it otherwise. A record opened inside
    // another one is kept or dropped alone, and what it keeps goes out only with the outer record.
    virtual void BeginRecord() = 0;
    virtual void EndRecord(bool keep) = 0;

    // A value that is NaN or infinite is left out and reported (group code, name of its record). While
    // a diversion is set, the report goes to it instead, so that a record writer can decide whether to
    // pass it on (ReportNonFinite) or drop it with the record; null ends the diversion.
    using NonFiniteDiversion = std::function<void(int code, const std::string& record)>;
    virtual void DivertNonFinite(const NonFiniteDiversion* diversion) = 0;
    virtual void ReportNonFinite(int code, const std::string& record) const = 0;

    virtual void Write(DxfCode code, const DxfStreamValue& value, const DxfClassMap* map = nullptr) = 0;
    virtual void Write(DxfCode code, const Vexmath::XY& vector, const DxfClassMap* map = nullptr) = 0;
    virtual void Write(DxfCode code, const Vexmath::XYZ& vector, const DxfClassMap* map = nullptr) = 0;

    // The central write: nothing for an absent value; otherwise the code line and the value line(s).
    virtual void Write(int code, const DxfStreamValue& value, const DxfClassMap* map = nullptr) = 0;
    // One pair per component, the code growing by 10 from one component to the next (10, 20, 30).
    virtual void Write(int code, const Vexmath::XY& vector, const DxfClassMap* map = nullptr) = 0;
    virtual void Write(int code, const Vexmath::XYZ& vector, const DxfClassMap* map = nullptr) = 0;

    // The central write for the common kinds of value, without a DxfStreamValue in between: the same
    // rules and the same output as Write with the value wrapped.
    virtual void WriteReal(int code, double value, const DxfClassMap* map = nullptr) = 0;
    virtual void WriteText(int code, std::string_view text, const DxfClassMap* map = nullptr) = 0;
    virtual void WriteInteger(int code, std::int64_t value, const DxfClassMap* map = nullptr) = 0;
    virtual void WriteUnsigned(int code, std::uint64_t value, const DxfClassMap* map = nullptr) = 0;

    // Write for those kinds, chosen over the DxfStreamValue overload because they match exactly.
    template <typename T>
        requires std::same_as<T, double>
    void Write(int code, T value, const DxfClassMap* map = nullptr) {
        WriteReal(code, value, map);
    }
    template <typename T>
        requires DxfStreamText<T>
    void Write(int code, const T& text, const DxfClassMap* map = nullptr) {
        if constexpr (std::is_convertible_v<const T&, const char*>) {
            const char* pointer = text;
            if (!pointer) return;
            WriteText(code, std::string_view(pointer), map);
        } else {
            WriteText(code, std::string_view(text), map);
        }
    }
    template <typename T>
        requires DxfStreamInteger<T>
    void Write(int code, T value, const DxfClassMap* map = nullptr) {
        if constexpr (std::is_enum_v<T>) {
            using Underlying = std::underlying_type_t<T>;
            if constexpr (std::is_same_v<Underlying, std::uint64_t>) {
                WriteUnsigned(code, static_cast<std::uint64_t>(value), map);
            } else {
                WriteInteger(code, static_cast<std::int64_t>(static_cast<Underlying>(value)), map);
            }
        } else if constexpr (std::is_same_v<T, unsigned long> || std::is_same_v<T, unsigned long long>) {
            WriteUnsigned(code, static_cast<std::uint64_t>(value), map);
        } else {
            WriteInteger(code, static_cast<std::int64_t>(value), map);
        }
    }

    // An index on 16-bit codes (true colours approximated), else the 32-bit colour word.
    virtual void WriteCmColor(int code, const Color& color, const DxfClassMap* map = nullptr) = 0;
    // The object's handle; nothing for a null object.
    virtual void WriteHandle(int code, const IHandledCadObject* object, const DxfClassMap* map = nullptr) = 0;
    // The object's name; nothing for a null object.
    virtual void WriteName(int code, const INamedCadObject* object, const DxfClassMap* map = nullptr) = 0;
    // R * 65536 + G * 256 + B.
    virtual void WriteTrueColor(int code, const Color& color, const DxfClassMap* map = nullptr) = 0;

    // Writes only a value that differs from the default; two NaN doubles count as equal.
    template <typename T>
    void WriteIfNotDefault(int code, const T& value, const T& defaultValue, const DxfClassMap* map = nullptr) {
        if constexpr (std::is_floating_point_v<T>) {
            if (value == defaultValue || (std::isnan(value) && std::isnan(defaultValue))) return;
        } else {
            if (value == defaultValue) return;
        }
        if constexpr (std::same_as<T, double> || DxfStreamText<T> || DxfStreamInteger<T>) {
            Write(code, value, map);
        } else {
            Write(code, DxfStreamValue(value), map);
        }
    }

    void WriteHandle(int code, const std::shared_ptr<const IHandledCadObject>& object, const DxfClassMap* map = nullptr) {
        WriteHandle(code, object.get(), map);
    }
};

}  // namespace Draftel::IO

/*
 * Models the single values that make up an application's extended data. The base class keeps the
 * group code and builds the display text, a template layer adds the typed value, and the concrete
 * classes pair a value type with its code. Records are used through the base class, which asks
 * ValueText() for the part that differs by type.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draftel/DxfCode.h"
#include "draftel/math/XYZ.h"

namespace Draftel::XData {

// One value of an application's extended data, written under its group code.
class ExtendedDataRecord {
public:
    // Virtual because records are handled through base pointers, and deleting one that way must
    // also destroy its string or vector.
    virtual ~ExtendedDataRecord() = default;
    DxfCode Code() const { return code_; }
    // The code's name, a colon and the value's text.
    std::string ToString() const { return Draftel::ToString(code_) + ":" + ValueText(); }
    virtual std::string ValueText() const = 0;

protected:
    // The code is set once here and has no setter, so a record cannot change its kind; only its
    // value can change.
    explicit ExtendedDataRecord(DxfCode code) : code_(code) {}

private:
    DxfCode code_;
};

// Holds the value for all record kinds. The protected constructor leaves the choice of code to
// derived classes, which keeps code and value type matched.
template <typename T>
class ExtendedDataRecordOf : public ExtendedDataRecord {
public:
    T Value;

protected:
    ExtendedDataRecordOf(DxfCode code, T value) : ExtendedDataRecord(code), Value(std::move(value)) {}
};

class ExtendedDataString : public ExtendedDataRecordOf<std::string> {
public:
    // Takes the text by value and moves it down through both base constructors, so a temporary is
    // not copied.
    explicit ExtendedDataString(std::string value)
        : ExtendedDataRecordOf(DxfCode::ExtendedDataAsciiString, std::move(value)) {}
    std::string ValueText() const override { return Value; }
};

// "{" opens a group, "}" closes it.
class ExtendedDataControlString : public ExtendedDataRecordOf<char> {
public:
    // Turns the flag into the stored brace: true gives "}", false gives "{".
    explicit ExtendedDataControlString(bool isClosing)
        : ExtendedDataRecordOf(DxfCode::ExtendedDataControlString, isClosing ? '}' : '{') {}
    // Reads the stored character, so it follows any later change to the public Value.
    bool IsClosing() const { return Value == '}'; }
    // The count comes first: with the arguments swapped, the character's code would be taken as
    // the length.
    std::string ValueText() const override { return std::string(1, Value); }
};

// A handle-valued record (read big-endian from DWG).
class ExtendedDataReference : public ExtendedDataRecordOf<std::uint64_t> {
public:
    // Writes the handle in decimal: 0x1F gives "31", not "1F".
    std::string ValueText() const override { return std::to_string(Value); }

protected:
    ExtendedDataReference(DxfCode code, std::uint64_t handle) : ExtendedDataRecordOf(code, handle) {}
};

// Identifies the layer by handle, although its group code is the one for a layer name.
class ExtendedDataLayer : public ExtendedDataReference {
public:
    explicit ExtendedDataLayer(std::uint64_t handle) : ExtendedDataReference(DxfCode::ExtendedDataLayerName, handle) {}
};

class ExtendedDataHandle : public ExtendedDataReference {
public:
    explicit ExtendedDataHandle(std::uint64_t handle) : ExtendedDataReference(DxfCode::ExtendedDataHandle, handle) {}
};

// Owns its bytes; the constructor moves them in, so a caller that passes std::move gives up its
// buffer.
class ExtendedDataBinaryChunk : public ExtendedDataRecordOf<std::vector<std::uint8_t>> {
public:
    explicit ExtendedDataBinaryChunk(std::vector<std::uint8_t> value)
        : ExtendedDataRecordOf(DxfCode::ExtendedDataBinaryChunk, std::move(value)) {}
    std::string ValueText() const override;
};

// Common base of the four point kinds, which differ only in group code. The code is therefore what
// tells a plain coordinate from a world position, displacement or direction.
class ExtendedDataPoint : public ExtendedDataRecordOf<Vexmath::XYZ> {
public:
    std::string ValueText() const override { return Value.ToString(); }

protected:
    ExtendedDataPoint(DxfCode code, Vexmath::XYZ value) : ExtendedDataRecordOf(code, value) {}
};

class ExtendedDataCoordinate : public ExtendedDataPoint {
public:
    explicit ExtendedDataCoordinate(Vexmath::XYZ v) : ExtendedDataPoint(DxfCode::ExtendedDataXCoordinate, v) {}
};
class ExtendedDataWorldCoordinate : public ExtendedDataPoint {
public:
    explicit ExtendedDataWorldCoordinate(Vexmath::XYZ v) : ExtendedDataPoint(DxfCode::ExtendedDataWorldXCoordinate, v) {}
};
class ExtendedDataDisplacement : public ExtendedDataPoint {
public:
    explicit ExtendedDataDisplacement(Vexmath::XYZ v) : ExtendedDataPoint(DxfCode::ExtendedDataWorldXDisp, v) {}
};
class ExtendedDataDirection : public ExtendedDataPoint {
public:
    explicit ExtendedDataDirection(Vexmath::XYZ v) : ExtendedDataPoint(DxfCode::ExtendedDataWorldXDir, v) {}
};

// Shares one text form among real, distance and scale values, so a change to it affects all three.
class ExtendedDataNumber : public ExtendedDataRecordOf<double> {
public:
    std::string ValueText() const override;

protected:
    ExtendedDataNumber(DxfCode code, double value) : ExtendedDataRecordOf(code, value) {}
};

class ExtendedDataReal : public ExtendedDataNumber {
public:
    explicit ExtendedDataReal(double v) : ExtendedDataNumber(DxfCode::ExtendedDataReal, v) {}
};
class ExtendedDataDistance : public ExtendedDataNumber {
public:
    explicit ExtendedDataDistance(double v) : ExtendedDataNumber(DxfCode::ExtendedDataDist, v) {}
};
class ExtendedDataScale : public ExtendedDataNumber {
public:
    explicit ExtendedDataScale(double v) : ExtendedDataNumber(DxfCode::ExtendedDataScale, v) {}
};

// Kept apart from the 32-bit kind because the value's width goes with its group code; a number
// above 32767 needs ExtendedDataInteger32.
class ExtendedDataInteger16 : public ExtendedDataRecordOf<std::int16_t> {
public:
    explicit ExtendedDataInteger16(std::int16_t v) : ExtendedDataRecordOf(DxfCode::ExtendedDataInteger16, v) {}
    std::string ValueText() const override { return std::to_string(Value); }
};

class ExtendedDataInteger32 : public ExtendedDataRecordOf<std::int32_t> {
public:
    explicit ExtendedDataInteger32(std::int32_t v) : ExtendedDataRecordOf(DxfCode::ExtendedDataInteger32, v) {}
    std::string ValueText() const override { return std::to_string(Value); }
};

}  // namespace Draftel::XData

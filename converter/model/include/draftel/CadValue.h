#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "draftel/DateTime.h"
#include "draftel/math/XY.h"
#include "draftel/math/XYZ.h"
#include "draftel/math/XYZM.h"

namespace Draftel {

class CadObject;

enum class CadValueUnitType : std::int32_t {
    NoUnits = 0,
    Distance = 1,
    Angle = 2,
    Area = 4,
    Volume = 8,
    Currency = 16,
    Percentage = 32,
};

enum class CadValueType : std::int32_t {
    Unknown = 0,
    Long = 1,
    Double = 2,
    String = 4,
    Date = 8,
    Point2D = 16,
    Point3D = 32,
    Handle = 64,
    Buffer = 128,
    ResultBuffer = 256,
    General = 512,
};

// The typed value of a field or table cell.
class CadValue {
public:
    using Value = std::variant<std::monostate, std::int32_t, double, std::string, DateTime, Vexmath::XY, Vexmath::XYZ,
                               Vexmath::XYZM, std::shared_ptr<CadObject>>;

    std::optional<std::string> Format;
    std::optional<std::string> FormattedValue;
    // Bit 1: the value is empty.
    std::int32_t Flags = 0;
    CadValueUnitType Units = CadValueUnitType::NoUnits;
    CadValueType ValueType = CadValueType::Unknown;

    const Value& GetValue() const { return value_; }
    // Checks the value against ValueType (vectors are converted to the point kind); a value that does
    // not fit is an invalid-operation error and the stored value stays.
    void SetValue(const Value& value);

    // The value's own text ("" without a value).
    std::string ToString() const;

private:
    Value value_;
};

}  // namespace Draftel

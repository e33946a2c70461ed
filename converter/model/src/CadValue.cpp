/*
 * Holds one value whose permitted kind is set by ValueType, and turns it into text. Setting a
 * value checks it against that type, converts it where points are concerned, and throws when it
 * does not fit. The text form goes by what is really stored, not by ValueType.
 */
#include "draftel/CadValue.h"

#include <cstdio>

#include "draftel/CadObject.h"
#include "draftel/Exceptions.h"
#include "draftel/NumberFormat.h"
#include "draftel/math/VectorExtensions.h"

namespace Draftel {

namespace {
// Marked noreturn so that toPoint may end with this call and needs no return value after it.
[[noreturn]] void refuse() { throw InvalidOperationException("The value does not fit the value type."); }

// Accepts a point of two, three or four components and converts it to the wanted kind; a value
// that is no point is refused.
template <typename Point>
Point toPoint(const CadValue::Value& value) {
    using namespace Vexmath;
    if (const auto* xy = std::get_if<XY>(&value)) return Extensions::Convert<Point>(*xy);
    if (const auto* xyz = std::get_if<XYZ>(&value)) return Extensions::Convert<Point>(*xyz);
    if (const auto* xyzm = std::get_if<XYZM>(&value)) return Extensions::Convert<Point>(*xyzm);
    refuse();
}
}  // namespace

// The value is assigned only after the check or conversion has succeeded, so a refused value
// leaves the earlier one in place. ValueType must be right before the call; while it is Unknown,
// whatever comes is stored. The numeric cases do not convert: an integer is refused for Double.
void CadValue::SetValue(const Value& value) {
    switch (ValueType) {
        case CadValueType::Unknown: value_ = value; return;
        case CadValueType::Long:
            if (!std::holds_alternative<std::int32_t>(value)) refuse();
            break;
        case CadValueType::Double:
            if (!std::holds_alternative<double>(value)) refuse();
            break;
        case CadValueType::String:
        case CadValueType::General:
            if (!std::holds_alternative<std::string>(value)) refuse();
            break;
        case CadValueType::Date:
            if (!std::holds_alternative<DateTime>(value)) refuse();
            break;
        case CadValueType::Point2D: value_ = toPoint<Vexmath::XY>(value); return;
        case CadValueType::Point3D: value_ = toPoint<Vexmath::XYZ>(value); return;
        case CadValueType::Handle: {
            const auto* object = std::get_if<std::shared_ptr<CadObject>>(&value);
            // An empty pointer has the right alternative but refers to no object, so it is refused
            // as well.
            if (!object || !*object) refuse();
            break;
        }
        default: refuse();
    }
    value_ = value;
}

std::string CadValue::ToString() const {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return "";
            } else if constexpr (std::is_same_v<V, std::int32_t>) {
                return std::to_string(v);
            } else if constexpr (std::is_same_v<V, double>) {
                return FormatNumber(v);
            } else if constexpr (std::is_same_v<V, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<V, DateTime>) {
                // A usual date takes 19 characters plus the terminator; snprintf cuts longer text
                // at the buffer's end. Milliseconds are left out.
                char text[32];
                std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", v.Year, v.Month, v.Day, v.Hour,
                              v.Minute, v.Second);
                return text;
            } else if constexpr (std::is_same_v<V, std::shared_ptr<CadObject>>) {
                return v ? v->ToString() : "";
            } else {
                // The remaining alternatives, among them the point types, bring their own
                // ToString.
                return v.ToString();
            }
        },
        value_);
}

}  // namespace Draftel

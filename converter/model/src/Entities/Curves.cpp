/*
 * Guards the geometric values of circles, ellipses and splines. The setters throw before they
 * store, so a refused value leaves the old one in place, while Ellipse::IsValid reports its
 * problem as a text in the error list.
 */
#include "draftel/Entities/Circle.h"
#include "draftel/Entities/Ellipse.h"
#include "draftel/Entities/Spline.h"
#include "draftel/Exceptions.h"
#include "draftel/NumberFormat.h"
#include "draftel/math/VectorExtensions.h"

namespace Draftel::Entities {

void Circle::SetRadius(double value) {
    // Written as a negated comparison so that NaN is refused along with zero and negative numbers.
    if (!(value > 0)) throw ArgumentOutOfRangeException("value", "The radius must be greater than 0.", FormatNumber(value));
    radius_ = value;
}

void Ellipse::SetRadiusRatio(double value) {
    if (!(value > 0 && value <= 1)) {
        throw ArgumentOutOfRangeException("value", "Radius ratio must be a value between 0 (not included) and 1.",
                                          FormatNumber(value));
    }
    radiusRatio_ = value;
}

bool Ellipse::IsValid(CadFileFormat format, ACadVersion version, std::vector<std::string>& errors) const {
    const bool valid = Entity::IsValid(format, version, errors);
    const double dot = Vexmath::Extensions::Dot(Normal, MajorAxisEndPoint);
    // Neither vector is normalised here, so the tolerance is absolute and a longer major axis
    // makes the test stricter.
    if (dot < -1e-12 || dot > 1e-12) {
        errors.emplace_back("Normal and MajorAxisEndPoint must be perpendicular.");
        return false;
    }
    return valid;
}

bool Spline::IsClosed() const { return Vexutil::Extensions::HasFlag(Flags, SplineFlags::Closed); }

void Spline::SetIsClosed(bool value) {
    // The closed state lives in two flag fields, which must change together; IsClosed reads just
    // Flags.
    if (value) {
        Vexutil::Extensions::AddFlag(Flags, SplineFlags::Closed);
        Vexutil::Extensions::AddFlag(Flags1, SplineFlags1::Closed);
    } else {
        Vexutil::Extensions::RemoveFlag(Flags, SplineFlags::Closed);
        Vexutil::Extensions::RemoveFlag(Flags1, SplineFlags1::Closed);
    }
}

}  // namespace Draftel::Entities

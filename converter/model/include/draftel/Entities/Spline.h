#pragma once

#include <cstdint>
#include <vector>

#include "draftel/Entities/Entity.h"
#include "draftel/IOrientable.h"
#include "draftel/math/XYZ.h"
#include "draftel/util/Flags.h"

namespace Draftel::Entities {

enum class SplineFlags : std::uint16_t { None = 0, Closed = 1, Periodic = 2, Rational = 4, Planar = 8, Linear = 16 };

enum class SplineFlags1 : std::uint16_t {
    None = 0,
    MethodFitPoints = 1,
    CVFrameShow = 2,
    Closed = 4,
    UseKnotParameter = 8,
};

enum class KnotParametrization : std::uint16_t { Chord = 0, SquareRoot = 1, Uniform = 2, Custom = 15 };

// A B-spline given by control points and knots, or by fit points.
class Spline : public Entity, public IOrientable {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(Spline)

public:
    static constexpr int MaxDegree = 10;

    Spline() = default;
    // The copy owns lists of its own.
    Spline(const Spline&) = default;

    SplineFlags Flags = SplineFlags::None;
    // Kept from DWG files; no DXF code.
    SplineFlags1 Flags1 = SplineFlags1::None;
    std::int32_t Degree = 3;
    Entities::KnotParametrization KnotParametrization = Entities::KnotParametrization::Chord;
    double KnotTolerance = 1e-7;
    double ControlPointTolerance = 1e-7;
    double FitTolerance = 1e-10;
    Vexmath::XYZ StartTangent = Vexmath::XYZ::Zero;
    Vexmath::XYZ EndTangent = Vexmath::XYZ::Zero;
    Vexmath::XYZ Normal = Vexmath::XYZ::AxisZ;

    std::vector<double>& Knots() { return knots_; }
    const std::vector<double>& Knots() const { return knots_; }
    std::vector<double>& Weights() { return weights_; }
    const std::vector<double>& Weights() const { return weights_; }
    std::vector<Vexmath::XYZ>& ControlPoints() { return controlPoints_; }
    const std::vector<Vexmath::XYZ>& ControlPoints() const { return controlPoints_; }
    std::vector<Vexmath::XYZ>& FitPoints() { return fitPoints_; }
    const std::vector<Vexmath::XYZ>& FitPoints() const { return fitPoints_; }

    // The Closed bit of Flags.
    bool IsClosed() const;
    // Sets or clears the Closed bit of both Flags and Flags1, and nothing else.
    void SetIsClosed(bool value);

    Vexmath::XYZ GetNormal() const override { return Normal; }

private:
    std::vector<double> knots_;
    std::vector<double> weights_;
    std::vector<Vexmath::XYZ> controlPoints_;
    std::vector<Vexmath::XYZ> fitPoints_;
};

}  // namespace Draftel::Entities

template <>
struct Vexutil::EnableFlags<Draftel::Entities::SplineFlags> : std::true_type {};
template <>
struct Vexutil::EnableFlags<Draftel::Entities::SplineFlags1> : std::true_type {};

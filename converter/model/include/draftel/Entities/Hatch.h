#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "draftel/Entities/Entity.h"
#include "draftel/Entities/HatchGradientPattern.h"
#include "draftel/Entities/HatchPattern.h"
#include "draftel/IOrientable.h"
#include "draftel/math/XY.h"
#include "draftel/math/XYZ.h"
#include "draftel/util/Flags.h"

namespace Draftel::Entities {

enum class HatchStyleType : std::int32_t { Normal = 0, Outer = 1, Ignore = 2 };

enum class HatchPatternType : std::int32_t { PatternFill = 0, SolidFill = 1, Custom = 2 };

enum class BoundaryPathFlags : std::int32_t {
    Default = 0,
    External = 1,
    Polyline = 2,
    Derived = 4,
    Textbox = 8,
    Outermost = 16,
    NotClosed = 32,
    SelfIntersecting = 64,
    TextIsland = 128,
    Duplicate = 256,
    IsAnnotative = 512,
    DoesNotSupportScale = 1024,
    ForceAnnoAllVisible = 2048,
    OrientToPaper = 4096,
    IsAnnotativeBlock = 8192,
};

}  // namespace Draftel::Entities

template <>
struct Vexutil::EnableFlags<Draftel::Entities::BoundaryPathFlags> : std::true_type {};

namespace Draftel::Entities {

// An area filled with a solid colour, a line pattern or a gradient, bounded by closed loops.
class Hatch : public Entity, public IOrientable {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(Hatch)

public:
    // One closed loop: edges joined end to end, or a single polyline with bulges. Copying a path copies
    // its edges; the objects it was built from are cloned only by Hatch::Clone.
    class BoundaryPath {
    public:
        enum class EdgeType : std::int32_t { Polyline = 0, Line = 1, CircularArc = 2, EllipticArc = 3, Spline = 4 };

        class Edge {
        public:
            virtual ~Edge() = default;
            virtual EdgeType Type() const = 0;
            // A copy owning lists of its own.
            virtual std::unique_ptr<Edge> Clone() const = 0;
        };

        class Line : public Edge {
        public:
            EdgeType Type() const override { return EdgeType::Line; }
            std::unique_ptr<Edge> Clone() const override { return std::make_unique<Line>(*this); }
            Vexmath::XY Start = Vexmath::XY::Zero;
            Vexmath::XY End = Vexmath::XY::Zero;
        };

        class Arc : public Edge {
        public:
            EdgeType Type() const override { return EdgeType::CircularArc; }
            std::unique_ptr<Edge> Clone() const override { return std::make_unique<Arc>(*this); }
            Vexmath::XY Center = Vexmath::XY::Zero;
            double Radius = 0.0;
            double StartAngle = 0.0;  // radians
            double EndAngle = 0.0;    // radians
            bool CounterClockWise = false;
        };

        class Ellipse : public Edge {
        public:
            EdgeType Type() const override { return EdgeType::EllipticArc; }
            std::unique_ptr<Edge> Clone() const override { return std::make_unique<Ellipse>(*this); }
            Vexmath::XY Center = Vexmath::XY::Zero;
            // Relative to the centre.
            Vexmath::XY MajorAxisEndPoint = Vexmath::XY::Zero;
            // Minor to major.
            double RadiusRatio = 0.0;
            double StartAngle = 0.0;
            double EndAngle = 0.0;
            bool CounterClockWise = false;
        };

        class Polyline : public Edge {
        public:
            EdgeType Type() const override { return EdgeType::Polyline; }
            std::unique_ptr<Edge> Clone() const override { return std::make_unique<Polyline>(*this); }
            // X and Y of each vertex, its bulge in Z.
            std::vector<Vexmath::XYZ> Vertices;
            bool IsClosed = false;
            std::vector<double> Bulges() const;
            // Some bulge differs from zero (NaN counts as differing).
            bool HasBulge() const;
        };

        class Spline : public Edge {
        public:
            EdgeType Type() const override { return EdgeType::Spline; }
            std::unique_ptr<Edge> Clone() const override { return std::make_unique<Spline>(*this); }
            std::int32_t Degree = 0;
            bool IsRational = false;
            bool IsPeriodic = false;
            std::vector<double> Knots;
            // X and Y of each control point, its weight in Z.
            std::vector<Vexmath::XYZ> ControlPoints;
            std::vector<Vexmath::XY> FitPoints;
            Vexmath::XY StartTangent = Vexmath::XY::Zero;
            Vexmath::XY EndTangent = Vexmath::XY::Zero;
        };

        BoundaryPath() = default;
        BoundaryPath(const BoundaryPath& other);
        BoundaryPath& operator=(const BoundaryPath& other);
        BoundaryPath(BoundaryPath&&) noexcept = default;
        BoundaryPath& operator=(BoundaryPath&&) noexcept = default;

        // The stored flags with the Polyline bit set exactly when the path holds a polyline edge.
        BoundaryPathFlags Flags() const;
        void SetFlags(BoundaryPathFlags value) { flags_ = value; }

        const std::vector<std::unique_ptr<Edge>>& Edges() const { return edges_; }
        // A polyline edge stands alone: adding a second edge to a path that holds one, or a polyline
        // edge to a path that already holds an edge, is refused with InvalidOperationException and the
        // path keeps the edges it had. A null edge is refused with ArgumentNullException.
        void AddEdge(std::unique_ptr<Edge> edge);
        void RemoveEdgeAt(std::size_t index);
        void ClearEdges() { edges_.clear(); }

        bool IsPolyline() const;

        // The objects the loop was built from; entries may be null.
        std::vector<std::shared_ptr<Entity>> Entities;

    private:
        BoundaryPathFlags flags_ = BoundaryPathFlags::Default;
        std::vector<std::unique_ptr<Edge>> edges_;
    };

    Hatch();
    // Paths, seed points, pattern and gradient are owned values: the copy holds copies of them.
    Hatch(const Hatch&) = default;

    double Elevation = 0.0;
    Vexmath::XYZ Normal = Vexmath::XYZ::AxisZ;
    // May be null.
    std::shared_ptr<HatchPattern> Pattern;
    bool IsSolid = false;
    bool IsAssociative = false;
    HatchStyleType Style = HatchStyleType::Normal;
    HatchPatternType PatternType = HatchPatternType::PatternFill;
    bool IsDouble = false;
    double PixelSize = 0.0;
    std::vector<BoundaryPath> Paths;
    std::vector<Vexmath::XY> SeedPoints;
    // May be null.
    std::shared_ptr<HatchGradientPattern> GradientColor;

    // Radians. The pattern's lines follow the angle: a change turns them by the difference between
    // the new and the old angle, so setting the same angle twice turns them once.
    double PatternAngle() const { return patternAngle_; }
    void SetPatternAngle(double value);
    // The pattern's lines follow the scale: a change scales them by the new scale over the old one (by
    // the new scale when the old one is 0 or not finite, the lines then counting as unscaled). A new
    // scale of 0 or one that is not finite is stored and leaves the lines as they are.
    double PatternScale() const { return patternScale_; }
    void SetPatternScale(double value);

    Vexmath::XYZ GetNormal() const override { return Normal; }

protected:
    void afterClone(const CadObject& source) override;

private:
    double patternAngle_ = 0.0;
    double patternScale_ = 0.0;
};

}  // namespace Draftel::Entities

/*
 * Defines integer-backed enumerations for drawing settings, with each underlying type and value
 * spelled out so that conversion to and from a stored number is a plain cast. Most are single
 * choices. The bit sets are registered with Vexutil::EnableFlags after the namespace closes, so a
 * new bit set needs both its enum and such a registration.
 */
#pragma once

#include <cstdint>

#include "draftel/util/Flags.h"

namespace Draftel {

enum class AttributeVisibilityMode : std::int32_t { None = 0, Normal = 1, All = 2 };

enum class EntityPlotStyleType : std::int16_t { ByLayer = 0, ByBlock = 1, ByDictionaryDefault = 2, ByObjectId = 3 };

enum class ObjectSortingFlags : std::uint8_t {
    Disabled = 0,
    Selection = 1,
    Snap = 2,
    Redraw = 4,
    Slide = 8,
    Regen = 16,
    Plotting = 32,
    Postscript = 64,
    // The union of the seven bits above: 1 + 2 + 4 + 8 + 16 + 32 + 64 = 127.
    All = 127,
};

enum class XClipFrameType : std::int32_t { None = 0, DisplayAndPlot = 1, DisplayNotPlot = 2 };

enum class IndexCreationFlags : std::uint8_t { NoIndex = 0, LayerIndex = 1, SpatialIndex = 2, LayerAndSpatialIndex = 3 };

enum class MeasurementUnits : std::int16_t { English = 0, Metric = 1 };

enum class ObjectSnapMode : std::uint16_t {
    None = 0,
    EndPoint = 1,
    MidPoint = 2,
    Center = 4,
    Node = 8,
    Quadrant = 16,
    Intersection = 32,
    Insertion = 64,
    Perpendicular = 128,
    Tangent = 256,
    Nearest = 512,
    ClearsAllObjectSnaps = 1024,
    ApparentIntersection = 2048,
    Extension = 4096,
    Parallel = 8192,
    // Bits 1 to 8192 all set, 16384 - 1 = 16383.
    AllModes = 16383,
    // Lies outside AllModes, so it can be set without losing the chosen modes: 16384 + 1 = 16385
    // still carries EndPoint.
    SwitchedOff = 16384,
};

enum class SpaceLineTypeScaling : std::int16_t { Viewport = 0, Normal = 1 };

enum class ShadeEdgeType : std::int16_t {
    FacesShadedEdgesNotHighlighted = 0,
    FacesShadedEdgesHighlightedInBlack = 1,
    FacesNotFilledEdgesInEntityColor = 2,
    FacesInEntityColorEdgesInBlack = 3,
};

// A single choice, not bits: 3 is Ignores rather than Casts plus Receives, and doing both is 0.
enum class ShadowMode : std::uint8_t { CastsAndReceives = 0, Casts = 1, Receives = 2, Ignores = 3 };

// The values have gaps (1 to 4 and 7 are unnamed), so a range check does not prove that a number
// is a listed type.
enum class SplineType : std::int16_t { None = 0, QuadraticBSpline = 5, CubicBSpline = 6, Bezier = 8 };

enum class AngularDirection : std::int16_t { CounterClockWise = 0, ClockWise = 1 };

// Justification of new multilines.
enum class VerticalAlignmentType : std::int16_t { Top = 0, Middle = 1, Bottom = 2 };

enum class DimensionAssociation : std::int16_t {
    CreateExplodedDimensions = 0,
    CreateNonAssociativeDimensions = 1,
    CreateAssociativeDimensions = 2,
};

}  // namespace Draftel

// Stands at global scope because a template can be specialized only from a namespace that encloses
// it, which Draftel is not for Vexutil.
template <>
struct Vexutil::EnableFlags<Draftel::ObjectSortingFlags> : std::true_type {};
template <>
struct Vexutil::EnableFlags<Draftel::IndexCreationFlags> : std::true_type {};
template <>
struct Vexutil::EnableFlags<Draftel::ObjectSnapMode> : std::true_type {};

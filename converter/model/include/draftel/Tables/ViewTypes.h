/*
 * Gathers the enumerations shared by views, viewports and coordinate systems. Some are exclusive
 * choices; the view mode and grid types are bit sets, enabled as flags at the end.
 */
#pragma once

#include <cstdint>

#include "draftel/util/Flags.h"

namespace Draftel::Tables {

enum class OrthographicType : std::int32_t { None = 0, Top = 1, Bottom = 2, Front = 3, Back = 4, Left = 5, Right = 6 };

enum class RenderMode : std::int32_t {
    Optimized2D = 0,
    Wireframe = 1,
    HiddenLine = 2,
    FlatShaded = 3,
    GouraudShaded = 4,
    FlatShadedWithWireframe = 5,
    GouraudShadedWithWireframe = 6,
};

// Bits that combine: PerspectiveView with BackClipping is 1 | 4 = 5, so test single bits rather
// than comparing the whole value.
enum class ViewModeType : std::int32_t {
    Off = 0,
    PerspectiveView = 1,
    FrontClipping = 2,
    BackClipping = 4,
    Follow = 8,
    FrontClippingZ = 16,
};

enum class UscIconType : std::int16_t { Off = 0, OnLower = 1, OffOrigin = 2, OnOrigin = 3 };

// The names count bits, not values: _3 is the third bit, 4.
enum class GridFlags : std::int16_t { _0 = 0, _1 = 1, _2 = 2, _3 = 4, _4 = 8 };

enum class DefaultLightingType : std::int16_t { OneDistantLight = 0, TwoDistantLights = 1 };

}  // namespace Draftel::Tables

template <>
struct Vexutil::EnableFlags<Draftel::Tables::ViewModeType> : std::true_type {};
template <>
struct Vexutil::EnableFlags<Draftel::Tables::GridFlags> : std::true_type {};

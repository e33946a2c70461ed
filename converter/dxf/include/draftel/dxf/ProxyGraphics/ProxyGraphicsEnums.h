#pragma once

#include <cstdint>

#include "draftel/util/Flags.h"

namespace Draftel::Entities::ProxyGraphics {

// Which trait lists a mesh or shell block carries.
enum class PrimitiveFlags : std::int32_t {
    None = 0,
    HasColors = 1,
    HasLayers = 2,
    HasLineTypes = 4,
    HasMarkers = 32,
    HasVisibilities = 64,
    HasNormals = 128,
    HasOrientation = 1024,
};

// The method byte of a true-colour command; other byte values are kept as they were read.
enum class ProxyColorMethod : std::uint8_t {
    ByLayer = 0xC0,
    ByBlock = 0xC1,
    ByColor = 0xC2,
    ByACI = 0xC3,
    Foreground = 0xC5,
    None = 0xC8,
};

enum class ProxyPlotStyleType : std::int32_t {
    ByLayer = 0,
    ByBlock = 1,
    DictDefault = 2,
    PlotstyleById = 3,
};

}  // namespace Draftel::Entities::ProxyGraphics

template <>
struct Vexutil::EnableFlags<Draftel::Entities::ProxyGraphics::PrimitiveFlags> : std::true_type {};

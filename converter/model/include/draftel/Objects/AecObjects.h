#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "draftel/Objects/NonGraphicalObject.h"

namespace Draftel::Objects {

// The definition of a wall cleanup group of an architectural application, kept as read.
class AecCleanupGroup : public NonGraphicalObject {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(AecCleanupGroup)

public:
    AecCleanupGroup() = default;
    AecCleanupGroup(const AecCleanupGroup&) = default;

    std::int32_t Version = 0;
    std::string Description;
    // The rest of the record, undecoded.
    std::optional<std::vector<std::uint8_t>> RawData;
};

// A wall style of an architectural application, kept as read.
class AecWallStyle : public NonGraphicalObject {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(AecWallStyle)

public:
    AecWallStyle() = default;
    AecWallStyle(const AecWallStyle&) = default;

    std::int32_t Version = 0;
    std::string Description;
    std::optional<std::vector<std::uint8_t>> RawData;
};

}  // namespace Draftel::Objects

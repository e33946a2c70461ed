#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "draftel/Entities/Entity.h"
#include "draftel/math/XYZ.h"

namespace Draftel::Entities {

enum class OleObjectType : std::int16_t { Link = 1, Embedded = 2, Static = 3 };

// An embedded or linked object of another application, kept as bytes.
class Ole2Frame : public Entity {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(Ole2Frame)

public:
    Ole2Frame() = default;
    Ole2Frame(const Ole2Frame&) = default;

    std::int16_t Version = 2;
    std::optional<std::string> SourceApplication;
    Vexmath::XYZ UpperLeftCorner{1.0, 1.0, 0.0};
    Vexmath::XYZ LowerRightCorner = Vexmath::XYZ::Zero;
    Entities::OleObjectType OleObjectType = Entities::OleObjectType::Embedded;
    bool IsPaperSpace = false;
    // The frame's data as stored in the drawing.
    std::optional<std::vector<std::uint8_t>> BinaryData;
    // The object's own bytes, cut out of BinaryData by the reader.
    std::optional<std::vector<std::uint8_t>> OleData;
};

}  // namespace Draftel::Entities

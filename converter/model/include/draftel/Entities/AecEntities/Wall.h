/*
 * Stores a wall as plain public fields beside the objects it refers to, and exposes its normal
 * through IOrientable; no field here is checked or derived from another.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "draftel/Entities/Entity.h"
#include "draftel/IOrientable.h"
#include "draftel/Objects/AEC/AecBinRecord.h"
#include "draftel/Objects/AecObjects.h"
#include "draftel/math/XYZ.h"

namespace Draftel::Entities::AecEntities {

// Base of the entities of architectural applications.
class AecEntity : public Entity {
    DRAFTEL_DECLARE_CLASS()

protected:
    // Protected, so only derived classes can construct or copy this base.
    AecEntity() = default;
    AecEntity(const AecEntity&) = default;
};

enum class WallJustification : std::int32_t { Left = 0, Center = 1, Right = 2, Baseline = 3 };

// An architectural wall, kept as read.
class Wall : public AecEntity, public IOrientable {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(Wall)

public:
    Wall() = default;
    // Memberwise: the copy shares BinRecord, Style and CleanupGroup with its source but gets its
    // own RawData bytes.
    Wall(const Wall&) = default;

    std::int32_t Version = 0;
    Vexmath::XYZ StartPoint = Vexmath::XYZ::Zero;
    Vexmath::XYZ EndPoint = Vexmath::XYZ::Zero;
    Vexmath::XYZ Normal = Vexmath::XYZ::AxisZ;
    double Width = 0.0;
    double Height = 0.0;
    double BaseHeight = 0.0;
    // Stored separately, so moving StartPoint or EndPoint leaves it unchanged.
    double Length = 0.0;
    WallJustification Justification = WallJustification::Left;
    std::shared_ptr<Objects::AEC::AecBinRecord> BinRecord;
    std::shared_ptr<Objects::AecWallStyle> Style;
    std::shared_ptr<Objects::AecCleanupGroup> CleanupGroup;
    // Independent of the CleanupGroup pointer, so it can be set while that is null.
    std::uint64_t CleanupGroupHandle = 0;
    std::uint64_t BinRecordHandle = 0;
    std::optional<std::vector<std::uint8_t>> RawData;

    Vexmath::XYZ GetNormal() const override { return Normal; }
};

}  // namespace Draftel::Entities::AecEntities

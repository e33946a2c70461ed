#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "draftel/Color.h"
#include "draftel/Entities/Entity.h"
#include "draftel/math/XYZ.h"

namespace Draftel::Entities {

// A 128-bit identifier, as stored.
struct Guid {
    std::array<std::uint8_t, 16> Bytes{};

    bool operator==(const Guid&) const = default;
    // The usual text form xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx (lower case), the first three groups
    // stored little-endian.
    std::string ToString() const;
};

// A solid, region, body or surface whose shape is modeler data kept as bytes; nothing here computes
// geometry.
class ModelerGeometry : public Entity {
    DRAFTEL_DECLARE_CLASS()

public:
    // An isoline or silhouette edge as the reader found it.
    struct Wire {
        std::uint8_t Type = 0;
        std::int32_t SelectionMarker = 0;
        Draftel::Color Color;
        std::int32_t AcisIndex = 0;
        std::vector<Vexmath::XYZ> Points;
        bool ApplyTransformPresent = false;
        bool HasRotation = false;
        bool HasShear = false;
        bool HasReflection = false;
        Vexmath::XYZ XAxis = Vexmath::XYZ::Zero;
        Vexmath::XYZ YAxis = Vexmath::XYZ::Zero;
        Vexmath::XYZ ZAxis = Vexmath::XYZ::Zero;
        Vexmath::XYZ Translation = Vexmath::XYZ::Zero;
        double Scale = 0.0;
    };

    // The wires seen from one viewport.
    struct Silhouette {
        std::int64_t ViewportId = 0;
        Vexmath::XYZ ViewportTarget = Vexmath::XYZ::Zero;
        Vexmath::XYZ ViewportDirectionFromTarget = Vexmath::XYZ::Zero;
        Vexmath::XYZ ViewportUpDirection = Vexmath::XYZ::Zero;
        bool ViewportPerspective = false;
        std::vector<Wire> Wires;
    };

    std::int16_t ModelerFormatVersion = 1;
    std::string ProprietaryData;
    // Text data (SAT) as its ASCII bytes, or binary data (SAB).
    std::optional<std::vector<std::uint8_t>> AcisData;
    Entities::Guid Guid;
    Vexmath::XYZ Point = Vexmath::XYZ::Zero;
    std::vector<Silhouette> Silhouettes;
    std::vector<Wire> Wires;

    // The data begins with the 15-byte signature of binary modeler files.
    bool IsBinaryAcisData() const;
    // The data as text; none when there is none, it is empty or it is binary.
    std::optional<std::string> GetAcisText() const;

protected:
    ModelerGeometry() = default;
    ModelerGeometry(const ModelerGeometry&) = default;
};

#define DRAFTEL_MODELER_KIND(Name)                 \
    class Name : public ModelerGeometry {          \
        DRAFTEL_DECLARE_CLASS()                    \
        DRAFTEL_CLONEABLE(Name)                    \
                                                   \
    public:                                        \
        Name() = default;                          \
        Name(const Name&) = default;               \
    };

DRAFTEL_MODELER_KIND(Solid3D)
DRAFTEL_MODELER_KIND(Region)
DRAFTEL_MODELER_KIND(CadBody)
#undef DRAFTEL_MODELER_KIND

}  // namespace Draftel::Entities

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draftel/Classes/DxfClass.h"
#include "draftel/Objects/NonGraphicalObject.h"
#include "draftel/Tables/BlockTypeFlags.h"
#include "draftel/math/XY.h"
#include "draftel/math/XYZ.h"

namespace Draftel::Tables {
class BlockRecord;
}

namespace Draftel::Objects {

enum class DesignCoordinatesType : std::int32_t { Unknown = 0, LocalGrid = 1, ProjectedGrid = 2, Geographic = 3 };
enum class ScaleEstimationType : std::int32_t {
    None = 1,
    UserSpecifiedScaleFactor = 2,
    GridScaleAtReferencePoint = 3,
    Prismodial = 4,
};
enum class GeoDataVersion : std::int32_t { R2009 = 1, R2010 = 2, R2013 = 3 };

// Where a drawing lies on the earth: design and reference points, units, north and up, the
// coordinate system and a mesh that maps design points to geographic ones.
class GeoData : public NonGraphicalObject, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(GeoData)

public:
    struct GeoMeshPoint {
        Vexmath::XY Source = Vexmath::XY::Zero;
        Vexmath::XY Destination = Vexmath::XY::Zero;
        // "src:" + Source + " dest:" + Destination.
        std::string ToString() const;
    };
    struct GeoMeshFace {
        std::int32_t Index1 = 0;
        std::int32_t Index2 = 0;
        std::int32_t Index3 = 0;
    };

    GeoData() = default;
    GeoData(const GeoData&) = default;

    double CoordinateProjectionRadius = 0.0;
    DesignCoordinatesType CoordinatesType = DesignCoordinatesType::LocalGrid;
    std::string CoordinateSystemDefinition;
    Vexmath::XYZ DesignPoint = Vexmath::XYZ::Zero;
    bool EnableSeaLevelCorrection = false;
    std::vector<GeoMeshFace> Faces;
    std::string GeoRssTag;
    Tables::UnitsType HorizontalUnits = Tables::UnitsType::Meters;
    double HorizontalUnitScale = 1.0;
    Vexmath::XY NorthDirection{0.0, 1.0};
    std::string ObservationCoverageTag;
    std::string ObservationFromTag;
    std::string ObservationToTag;
    std::vector<GeoMeshPoint> Points;
    Vexmath::XYZ ReferencePoint = Vexmath::XYZ::Zero;
    ScaleEstimationType ScaleEstimationMethod = ScaleEstimationType::None;
    double SeaLevelElevation = 0.0;
    Vexmath::XYZ UpDirection = Vexmath::XYZ::AxisZ;
    double UserSpecifiedScaleFactor = 0.0;
    GeoDataVersion Version = GeoDataVersion::R2013;
    Tables::UnitsType VerticalUnits = Tables::UnitsType::Meters;
    double VerticalUnitScale = 1.0;

    // Null once the block is gone.
    std::shared_ptr<Tables::BlockRecord> HostBlock() const { return hostBlock_.lock(); }
    // Refuses null.
    void SetHostBlock(std::shared_ptr<Tables::BlockRecord> value);

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;

private:
    // Weak: the host block holds this object through its extension dictionary, so a strong reference
    // would keep the whole drawing alive.
    std::weak_ptr<Tables::BlockRecord> hostBlock_;
};

}  // namespace Draftel::Objects

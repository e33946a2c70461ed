#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "draftel/DxfMap.h"
#include "draftel/Entities/Entity.h"
#include "draftel/Entities/TextTypes.h"
#include "draftel/IOrientable.h"
#include "draftel/NamedReference.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/DimensionStyle.h"
#include "draftel/math/XY.h"
#include "draftel/math/XYZ.h"
#include "draftel/util/Flags.h"

namespace Draftel::Entities {

class Line;

// The kind of a dimension in the low values, flag bits above them.
enum class DimensionType : std::int32_t {
    Linear = 0,
    Aligned = 1,
    Angular = 2,
    Diameter = 3,
    Radius = 4,
    Angular3Point = 5,
    Ordinate = 6,
    BlockReference = 32,
    OrdinateTypeX = 64,
    TextUserDefinedLocation = 128,
};

}  // namespace Draftel::Entities

template <>
struct Vexutil::EnableFlags<Draftel::Entities::DimensionType> : std::true_type {};

namespace Draftel::Entities {

// A measured annotation: definition points, a style, an optional text override and the anonymous
// block that draws it. The measurement is always computed from the points.
class Dimension : public Entity, public IOrientable {
    DRAFTEL_DECLARE_CLASS()

public:
    // Extended data of application "ACAD" that starts with this string carries a style override.
    static constexpr const char* StyleOverrideEntryName = "DSTYLE";

    std::uint8_t Version = 0;
    Vexmath::XYZ DefinitionPoint = Vexmath::XYZ::Zero;
    Vexmath::XYZ TextMiddlePoint = Vexmath::XYZ::Zero;
    Vexmath::XYZ InsertionPoint = Vexmath::XYZ::Zero;
    DimensionType Flags = DimensionType::BlockReference;
    AttachmentPointType AttachmentPoint = static_cast<AttachmentPointType>(0);
    LineSpacingStyleType LineSpacingStyle = LineSpacingStyleType::None;
    double LineSpacingFactor = 0.0;
    std::optional<std::string> Text;
    // Radians.
    double TextRotation = 0.0;
    double HorizontalDirection = 0.0;
    bool FlipArrow1 = false;
    bool FlipArrow2 = false;
    Vexmath::XYZ Normal = Vexmath::XYZ::AxisZ;

    // Never null; inside a document the dimension styles table keeps the record of the value's name.
    const std::shared_ptr<Tables::DimensionStyle>& Style() const { return style_.Get(); }
    void SetStyle(std::shared_ptr<Tables::DimensionStyle> value);
    // The anonymous block drawing the dimension, or null.
    const std::shared_ptr<Tables::BlockRecord>& Block() const { return block_.Get(); }
    void SetBlock(std::shared_ptr<Tables::BlockRecord> value);

    // The kind without the flag bits.
    DimensionType Kind() const;
    bool IsTextUserDefinedLocation() const;
    void SetIsTextUserDefinedLocation(bool value);
    bool IsAngular() const;

    virtual double Measurement() const = 0;
    // Replaces the block's content by geometry built from the points and the style.
    virtual void UpdateBlock() = 0;

    bool HasStyleOverride() const;
    // The style properties the extended data overrides, keyed by group code; none without an override
    // or when its records do not come in pairs.
    std::optional<DxfClassMap> GetStyleOverrideMap() const;
    // The style itself without an override, else a clone named "override" carrying the overridden values.
    std::shared_ptr<Tables::DimensionStyle> GetActiveDimensionStyle() const;
    // Prefix, the measurement in the style's units and suffix; a user text replaces it, "<>" in that
    // text standing for it.
    std::string GetMeasurementText(const Tables::DimensionStyle& style) const;

    Vexmath::XYZ GetNormal() const override { return Normal; }
    void AssignDocument(CadDocument& document) override;
    void UnassignDocument() override;

protected:
    explicit Dimension(DimensionType kind);
    Dimension(const Dimension&) = default;
    void afterClone(const CadObject& source) override;

    // Block-building helpers shared by the kinds.
    void createBlock();
    std::string generateBlockName() const;
    std::shared_ptr<Entity> createDefinitionPoint(const Vexmath::XYZ& location) const;
    std::shared_ptr<Entity> createTextEntity(const Vexmath::XYZ& insertPoint, const std::string& text) const;
    std::shared_ptr<Line> dimensionLine(const Vexmath::XYZ& start, const Vexmath::XYZ& end,
                                        const Tables::DimensionStyle& style) const;
    std::shared_ptr<Line> extensionLine(const Vexmath::XYZ& start, const Vexmath::XYZ& end,
                                        const Tables::DimensionStyle& style,
                                        const std::shared_ptr<Tables::LineType>& lineType) const;
    std::shared_ptr<Entity> dimensionArrow(const Vexmath::XYZ& tip, const Vexmath::XYZ& direction,
                                           const Tables::DimensionStyle& style,
                                           const std::shared_ptr<Tables::BlockRecord>& arrowBlock) const;
    std::shared_ptr<Line> dimensionRadialLine(const Vexmath::XY& start, const Vexmath::XY& end, double rotation,
                                              std::int16_t sideFactor) const;
    std::vector<std::shared_ptr<Entity>> centerCross(const Vexmath::XYZ& center, double radius,
                                                     const Tables::DimensionStyle& style) const;
    void angularBlock(double radius, const Vexmath::XY& center, const Vexmath::XY& arcPoint, double minimumOffset,
                      bool drawSecondLine);
    // Adds to the block; a null entity (an arrowhead left out) adds nothing.
    void addToBlock(const std::shared_ptr<Entity>& entity);

private:
    NamedReference<Tables::DimensionStyle> style_;
    NamedReference<Tables::BlockRecord> block_;
};

}  // namespace Draftel::Entities

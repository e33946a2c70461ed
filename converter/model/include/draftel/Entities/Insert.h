#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "draftel/Entities/AttributeBase.h"
#include "draftel/Entities/Entity.h"
#include "draftel/IOrientable.h"
#include "draftel/SeqendCollection.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/math/Transform.h"
#include "draftel/math/XYZ.h"

namespace Draftel::Entities {

// A placement of a block, optionally repeated in rows and columns, with its attributes.
class Insert : public Entity, public IOrientable {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(Insert)

public:
    // Without a block: the reader sets it later.
    Insert();
    // Takes the record itself when it belongs to no document, else a clone (adding the insert to a
    // document binds it by name), and makes one attribute per attribute definition of the block,
    // placed by the block transform.
    explicit Insert(const std::shared_ptr<Tables::BlockRecord>& block);
    Insert(const Insert& other);
    ~Insert() override;

    Vexmath::XYZ InsertPoint = Vexmath::XYZ::Zero;
    // Radians, about the normal.
    double Rotation = 0.0;
    Vexmath::XYZ Normal = Vexmath::XYZ::AxisZ;
    std::uint16_t ColumnCount = 1;
    std::uint16_t RowCount = 1;
    double ColumnSpacing = 0.0;
    double RowSpacing = 0.0;

    const std::shared_ptr<Tables::BlockRecord>& Block() const { return block_; }
    void SetBlock(std::shared_ptr<Tables::BlockRecord> value) { block_ = std::move(value); }

    // Scales refuse 0 (and -0); the scale stays.
    double XScale() const { return xScale_; }
    void SetXScale(double value);
    double YScale() const { return yScale_; }
    void SetYScale(double value);
    double ZScale() const { return zScale_; }
    void SetZScale(double value);

    SeqendCollection<AttributeEntity>& Attributes() { return *attributes_; }
    const SeqendCollection<AttributeEntity>& Attributes() const { return *attributes_; }
    bool HasAttributes() const { return attributes_->Count() > 0; }
    bool IsMultiple() const { return RowCount > 1 || ColumnCount > 1; }
    // "AcDbMInsertBlock" for a multiple insert, else "AcDbBlockReference".
    std::string SubclassMarker() const;

    // Maps block points to world points: the block's base point lands on InsertPoint.
    Vexmath::Transform GetTransform() const;

    Vexmath::XYZ GetNormal() const override { return Normal; }
    bool IsValid(CadFileFormat format, ACadVersion version, std::vector<std::string>& errors) const override;
    void AssignDocument(CadDocument& document) override;
    void UnassignDocument() override;

protected:
    void afterClone(const CadObject& source) override;

private:
    std::shared_ptr<Tables::BlockRecord> block_;
    double xScale_ = 1.0;
    double yScale_ = 1.0;
    double zScale_ = 1.0;
    std::unique_ptr<SeqendCollection<AttributeEntity>> attributes_;
};

}  // namespace Draftel::Entities

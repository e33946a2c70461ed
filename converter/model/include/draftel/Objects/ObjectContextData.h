#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "draftel/Classes/DxfClass.h"
#include "draftel/Entities/TextTypes.h"
#include "draftel/NamedReference.h"
#include "draftel/Objects/NonGraphicalObject.h"
#include "draftel/Objects/Scale.h"
#include "draftel/math/XYZ.h"

namespace Draftel::Objects {

// The data of an annotative object that applies at one annotation scale.
class ObjectContextData : public NonGraphicalObject {
    DRAFTEL_DECLARE_CLASS()

public:
    std::int16_t Version = 3;
    bool HasFileToExtensionDictionary = true;
    bool Default = false;

protected:
    ObjectContextData() = default;
    ObjectContextData(const ObjectContextData&) = default;
};

// Context data that names the annotation scale it serves.
class AnnotScaleObjectContextData : public ObjectContextData {
    DRAFTEL_DECLARE_CLASS()

public:
    // Never none; inside a document the scales collection keeps the entry of the value's name.
    const std::shared_ptr<Objects::Scale>& Scale() const { return scale_.Get(); }
    void SetScale(std::shared_ptr<Objects::Scale> value);

    std::string SubclassMarker() const override { return "AcDbAnnotScaleObjectContextData"; }
    void AssignDocument(CadDocument& document) override;
    void UnassignDocument() override;

protected:
    AnnotScaleObjectContextData();
    AnnotScaleObjectContextData(const AnnotScaleObjectContextData&) = default;
    void afterClone(const CadObject& source) override;

private:
    NamedReference<Objects::Scale> scale_;
};

// The placement of a block reference at one annotation scale.
class BlockReferenceObjectContextData : public AnnotScaleObjectContextData, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(BlockReferenceObjectContextData)

public:
    BlockReferenceObjectContextData() = default;
    BlockReferenceObjectContextData(const BlockReferenceObjectContextData&) = default;

    Vexmath::XYZ InsertionPoint = Vexmath::XYZ::Zero;
    // Radians.
    double Rotation = 0.0;

    // Never 0.
    double XScale() const { return xScale_; }
    void SetXScale(double value);
    double YScale() const { return yScale_; }
    void SetYScale(double value);
    double ZScale() const { return zScale_; }
    void SetZScale(double value);

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;

private:
    double xScale_ = 1.0;
    double yScale_ = 1.0;
    double zScale_ = 1.0;
};

// The placement of a multi-line attribute's text at one annotation scale.
class MTextAttributeObjectContextData : public AnnotScaleObjectContextData, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(MTextAttributeObjectContextData)

public:
    MTextAttributeObjectContextData() = default;
    MTextAttributeObjectContextData(const MTextAttributeObjectContextData&) = default;

    // The text's direction.
    Vexmath::XYZ AlignmentPoint = Vexmath::XYZ::AxisX;
    Entities::AttachmentPointType AttachmentPoint = Entities::AttachmentPointType::TopLeft;
    Vexmath::XYZ InsertPoint = Vexmath::XYZ::Zero;
    // Radians.
    double Rotation = 0.0;
    bool Value290 = false;

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;
};

}  // namespace Draftel::Objects

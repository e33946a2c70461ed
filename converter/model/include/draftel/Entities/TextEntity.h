#pragma once

#include <memory>
#include <string>

#include "draftel/Entities/Entity.h"
#include "draftel/Entities/IText.h"
#include "draftel/Entities/TextTypes.h"
#include "draftel/IOrientable.h"
#include "draftel/NamedReference.h"
#include "draftel/Tables/TextStyle.h"
#include "draftel/math/Transform.h"
#include "draftel/math/XYZ.h"

namespace Draftel::Entities {

// A single line of text. The attribute classes derive from it.
class TextEntity : public Entity, public IText {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(TextEntity)

public:
    TextEntity();
    TextEntity(const TextEntity& other);

    std::string Value;
    // The first alignment point.
    Vexmath::XYZ InsertPoint = Vexmath::XYZ::Zero;
    // The second alignment point, used by the alignments other than left-baseline.
    Vexmath::XYZ AlignmentPoint = Vexmath::XYZ::Zero;
    double Height = 1.0;
    double WidthFactor = 1.0;
    // Radians.
    double Rotation = 0.0;
    double ObliqueAngle = 0.0;
    double Thickness = 0.0;
    TextMirrorFlag Mirror = TextMirrorFlag::None;
    TextHorizontalAlignment HorizontalAlignment = TextHorizontalAlignment::Left;
    Vexmath::XYZ Normal = Vexmath::XYZ::AxisZ;

    // Attributes keep a vertical alignment of their own; this is the one the transform flips.
    virtual TextVerticalAlignmentType VerticalAlignment() const { return verticalAlignment_; }
    virtual void SetVerticalAlignment(TextVerticalAlignmentType value) { verticalAlignment_ = value; }

    // Never null; inside a document the text styles table keeps the record of the value's name.
    const std::shared_ptr<Tables::TextStyle>& Style() const override { return style_.Get(); }
    void SetStyle(std::shared_ptr<Tables::TextStyle> value) override;

    double GetHeight() const override { return Height; }
    void SetHeight(double value) override { Height = value; }
    std::string GetValue() const override { return Value; }
    void SetValue(const std::string& value) override { Value = value; }
    Vexmath::XYZ GetInsertPoint() const override { return InsertPoint; }
    void SetInsertPoint(const Vexmath::XYZ& value) override { InsertPoint = value; }
    Vexmath::XYZ GetAlignmentPoint() const override { return AlignmentPoint; }
    void SetAlignmentPoint(const Vexmath::XYZ& value) override { AlignmentPoint = value; }
    double GetRotation() const override { return Rotation; }

    // Moves the text through the transform and keeps it a valid single-line text: rotation, height,
    // width factor and oblique angle are derived anew, and a mirror flips the alignment or clears the
    // backward flag instead of writing the text mirrored. Both alignment points move with the text.
    virtual void ApplyTransform(const Vexmath::Transform& transform);

    Vexmath::XYZ GetNormal() const override { return Normal; }
    void AssignDocument(CadDocument& document) override;
    void UnassignDocument() override;

protected:
    void afterClone(const CadObject& source) override;

private:
    TextVerticalAlignmentType verticalAlignment_ = TextVerticalAlignmentType::Baseline;
    NamedReference<Tables::TextStyle> style_;
};

}  // namespace Draftel::Entities

/*
 * Holds a multi-line text as public fields plus one text style kept behind a named reference.
 * Generic text code works through the IText overrides, which read and write those same fields, so
 * both routes see one state. The style is the exception: it changes through SetStyle, because
 * inside a document it is tied to the text styles table.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "draftel/Color.h"
#include "draftel/Entities/Entity.h"
#include "draftel/Entities/IText.h"
#include "draftel/Entities/TextTypes.h"
#include "draftel/IOrientable.h"
#include "draftel/NamedReference.h"
#include "draftel/Tables/TextStyle.h"
#include "draftel/Transparency.h"
#include "draftel/math/XYZ.h"

namespace Draftel::Entities {

// The column layout of a multi-line text.
struct TextColumnData {
    // Both the type and its default are qualified because the field has the enum's name and hides
    // it inside the struct.
    Entities::ColumnType ColumnType = Entities::ColumnType::NoColumns;
    std::int32_t ColumnCount = 0;
    bool AutoHeight = false;
    bool FlowReversed = false;
    double Width = 0.0;
    double Gutter = 0.0;
    std::vector<double> Heights;
};

// A multi-line text with inline formatting.
class MText : public Entity, public IText {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(MText)

public:
    MText();
    // Check this constructor's definition when adding a field: a hand-written copy constructor
    // gives an unlisted member its default, not the source's value.
    MText(const MText& other);

    std::string Value;
    Vexmath::XYZ InsertPoint = Vexmath::XYZ::Zero;
    // The direction of the text's x axis.
    Vexmath::XYZ AlignmentPoint = Vexmath::XYZ::AxisX;
    Vexmath::XYZ Normal = Vexmath::XYZ::AxisZ;
    double Height = 1.0;
    double RectangleWidth = 0.0;
    double RectangleHeight = 0.0;
    double HorizontalWidth = 0.9;
    double VerticalHeight = 0.2;
    AttachmentPointType AttachmentPoint = AttachmentPointType::TopLeft;
    DrawingDirectionType DrawingDirection = DrawingDirectionType::LeftToRight;
    LineSpacingStyleType LineSpacingStyle = LineSpacingStyleType::None;
    double LineSpacing = 1.0;
    Entities::BackgroundFillFlags BackgroundFillFlags = Entities::BackgroundFillFlags::None;
    Draftel::Color BackgroundColor = Draftel::Color::ByBlock;
    double BackgroundScale = 1.5;
    Draftel::Transparency BackgroundTransparency = Draftel::Transparency::Opaque;
    // None only when a reader leaves it out.
    std::optional<TextColumnData> ColumnData = TextColumnData{};
    bool IsAnnotative = false;

    const std::shared_ptr<Tables::TextStyle>& Style() const override { return style_.Get(); }
    // Refuses null; inside a document the text styles table keeps the record of the value's name.
    void SetStyle(std::shared_ptr<Tables::TextStyle> value) override;

    double GetHeight() const override { return Height; }
    // Changes the text height only; RectangleHeight is a separate field and stays as it was.
    void SetHeight(double value) override { Height = value; }
    std::string GetValue() const override { return Value; }
    void SetValue(const std::string& value) override { Value = value; }
    Vexmath::XYZ GetInsertPoint() const override { return InsertPoint; }
    void SetInsertPoint(const Vexmath::XYZ& value) override { InsertPoint = value; }
    Vexmath::XYZ GetAlignmentPoint() const override { return AlignmentPoint; }
    // No rotation is stored: this direction is what turns the text, and GetRotation reports its
    // angle. Under the default Normal, (0, 1, 0) is a quarter turn from the default (1, 0, 0).
    void SetAlignmentPoint(const Vexmath::XYZ& value) override { AlignmentPoint = value; }
    // The angle of the text's x axis (AlignmentPoint) in its plane.
    double GetRotation() const override;

    Vexmath::XYZ GetNormal() const override { return Normal; }
    void AssignDocument(CadDocument& document) override;
    void UnassignDocument() override;

protected:
    void afterClone(const CadObject& source) override;

private:
    NamedReference<Tables::TextStyle> style_;
};

}  // namespace Draftel::Entities

/*
 * Checks how shapes, tolerance frames and the two text entities hold their styles, alone and
 * inside a document. Once an entity is in the model space its style is the table's entry of that
 * name, with one reference counted; removing the entity takes the count back to zero. After that
 * the kinds part ways: a shape holds a style object other than the entry, a tolerance keeps the
 * entry itself. Cloning splits them the same way, with a style of its own for a shape's copy and a
 * shared one for a tolerance's.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/Entities/MText.h"
#include "draftel/Entities/Shape.h"
#include "draftel/Entities/TextEntity.h"
#include "draftel/Entities/Tolerance.h"
#include "draftel/Exceptions.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/DimensionStylesTable.h"
#include "draftel/Tables/Collections/TextStylesTable.h"
#include "ShapeFileStyle.h"

using namespace Draftel;
using namespace Draftel::Entities;
using Vexmath::XYZ;

namespace {

TEST(ShapeTest, Defaults) {
    const Shape shape;
    EXPECT_EQ(shape.Size, 1.0);
    EXPECT_EQ(shape.RelativeXScale, 1.0);
    EXPECT_EQ(shape.Normal, XYZ::AxisZ);
    EXPECT_EQ(shape.ShapeStyle(), nullptr);
    EXPECT_EQ(shape.ShapeIndex, 0);
    EXPECT_EQ(shape.ObjectName(), "SHAPE");
    EXPECT_EQ(shape.SubclassMarker(), "AcDbShape");
}

TEST(ShapeTest, StyleMustBeAShapeFile) {
    Shape shape;
    EXPECT_THROW(shape.SetShapeStyle(nullptr), ArgumentNullException);
    // A text style that is not a shape file is refused with the same exception type as null.
    EXPECT_THROW(shape.SetShapeStyle(std::make_shared<Tables::TextStyle>("Standard")), ArgumentNullException);
    EXPECT_EQ(shape.ShapeStyle(), nullptr);
    const auto ltypeshp = ShapeFileStyle("ltypeshp");
    shape.SetShapeStyle(ltypeshp);
    EXPECT_EQ(shape.ShapeStyle(), ltypeshp);
    // A refused style must leave the earlier one in place, so the check has to come before the
    // assignment.
    EXPECT_THROW(shape.SetShapeStyle(std::make_shared<Tables::TextStyle>("plain")), ArgumentNullException);
    EXPECT_EQ(shape.ShapeStyle(), ltypeshp);
}

TEST(ShapeTest, StyleFollowsTheDocument) {
    CadDocument document;
    auto shape = std::make_shared<Shape>();
    shape->SetShapeStyle(ShapeFileStyle("ltypeshp"));
    document.ModelSpace()->Entities().Add(shape);
    const auto entry = (*document.TextStyles())["ltypeshp"];
    EXPECT_EQ(shape->ShapeStyle(), entry);
    EXPECT_EQ(document.TextStyles()->ReferenceCount("ltypeshp"), 1u);

    // The copy belongs to no document, so it must not point at the table's entry. Its own style
    // still has to be marked as a shape file, or SetShapeStyle would refuse it.
    const auto copy = CloneTyped(*shape);
    EXPECT_NE(copy->ShapeStyle(), entry);
    EXPECT_EQ(copy->ShapeStyle()->Name(), "ltypeshp");
    EXPECT_TRUE(copy->ShapeStyle()->IsShapeFile());

    document.ModelSpace()->Entities().Remove(shape);
    EXPECT_NE(shape->ShapeStyle(), entry);
    EXPECT_EQ(shape->ShapeStyle()->Name(), "ltypeshp");
    EXPECT_EQ(document.TextStyles()->ReferenceCount("ltypeshp"), 0u);
}

TEST(ShapeTest, CloneWithoutStyleStaysWithout) {
    // Cloning has to pass over a missing style: handing the null to SetShapeStyle would throw.
    const Shape shape;
    EXPECT_EQ(CloneTyped(shape)->ShapeStyle(), nullptr);
}

TEST(ToleranceTest, DefaultsAndSharedStyle) {
    Tolerance frame;
    EXPECT_FALSE(frame.Text.has_value());
    EXPECT_EQ(frame.Direction, XYZ::Zero);
    ASSERT_NE(frame.Style(), nullptr);
    EXPECT_EQ(frame.Style()->Name(), "Standard");
    EXPECT_EQ(frame.SubclassMarker(), "AcDbFcf");
    EXPECT_THROW(frame.SetStyle(nullptr), ArgumentNullException);
    // A copy shares the dimension style object.
    EXPECT_EQ(CloneTyped(frame)->Style(), frame.Style());
}

TEST(ToleranceTest, DetachingKeepsTheTableStyle) {
    CadDocument document;
    auto frame = std::make_shared<Tolerance>();
    frame->SetStyle(std::make_shared<Tables::DimensionStyle>("ISO-25"));
    document.ModelSpace()->Entities().Add(frame);
    const auto entry = (*document.DimensionStyles())["ISO-25"];
    EXPECT_EQ(frame->Style(), entry);
    EXPECT_EQ(document.DimensionStyles()->ReferenceCount("ISO-25"), 1u);
    document.ModelSpace()->Entities().Remove(frame);
    // The frame still points at the entry although the count below is 0: the count follows
    // membership in the document, not pointers held.
    EXPECT_EQ(frame->Style(), entry);
    EXPECT_EQ(document.DimensionStyles()->ReferenceCount("ISO-25"), 0u);
}

TEST(TextInterface, ReachesBothTextKinds) {
    TextEntity line;
    MText block;
    // The casts give both list elements one type; from two different pointer types the braced list
    // could not be deduced.
    for (IText* text : {static_cast<IText*>(&line), static_cast<IText*>(&block)}) {
        text->SetValue("A");
        text->SetHeight(2.5);
        text->SetInsertPoint(XYZ(1, 2, 3));
        // For the block this sets the x-axis direction. (0, 1, 0) is a quarter turn from the
        // x-axis, so the last check expects acos(-1) / 2, about 1.5708.
        text->SetAlignmentPoint(XYZ(0, 1, 0));
        EXPECT_THROW(text->SetStyle(nullptr), ArgumentNullException);
        EXPECT_EQ(text->GetNormal(), XYZ::AxisZ);
    }
    EXPECT_EQ(line.Value, "A");
    EXPECT_EQ(block.Height, 2.5);
    EXPECT_EQ(block.InsertPoint, XYZ(1, 2, 3));
    line.Rotation = 0.25;
    EXPECT_EQ(static_cast<IText&>(line).GetRotation(), 0.25);
    // A multi-line text turns with its x-axis direction.
    EXPECT_DOUBLE_EQ(static_cast<IText&>(block).GetRotation(), std::acos(-1.0) / 2);
}

}  // namespace

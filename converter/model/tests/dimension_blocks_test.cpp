/*
 * Checks what UpdateBlock draws for the different kinds of dimension: which entities end up in the
 * dimension's block, where they lie and what the text says. A test sets points and style values,
 * calls UpdateBlock and reads the block back through two helpers, one counting entities by object
 * name and one collecting those of a given type. The order of the entities in the block is part of
 * what is checked, since several tests pick lines, points and arrowheads by position. The last
 * test covers the angular kinds, for which no content is drawn.
 */
#include <gtest/gtest.h>

#include <map>
#include <numbers>

#include "draftel/Entities/DimensionKinds.h"
#include "draftel/Entities/Insert.h"
#include "draftel/Entities/Line.h"
#include "draftel/Entities/MText.h"
#include "draftel/Entities/Point.h"
#include "draftel/Entities/Solid.h"
#include "draftel/Tables/BlockRecord.h"

using namespace Draftel;
using namespace Draftel::Entities;
using Vexmath::XYZ;

namespace {

// The block must exist, so UpdateBlock or SetBlock has to come first. A type that does not occur
// has no key, so comparing the whole map also proves that nothing else was drawn.
std::map<std::string, int> blockTypes(const Dimension& dimension) {
    std::map<std::string, int> types;
    for (const auto& entity : dimension.Block()->Entities().Items()) ++types[entity->ObjectName()];
    return types;
}

template <typename T>
std::vector<std::shared_ptr<T>> blockEntities(const Dimension& dimension) {
    // Keeps the order of the block, which lets a test say which line or arrowhead it means.
    std::vector<std::shared_ptr<T>> found;
    for (const auto& entity : dimension.Block()->Entities().Items()) {
        if (auto typed = std::dynamic_pointer_cast<T>(entity)) found.push_back(typed);
    }
    return found;
}

// Compares the squared distance with 1e-20, so points closer than 1e-10 count as equal. It serves
// for coordinates that come out of divisions or rotations, where an exact comparison could fail on
// rounding.
bool near(const XYZ& a, const XYZ& b) { return (a - b).X * (a - b).X + (a - b).Y * (a - b).Y + (a - b).Z * (a - b).Z < 1e-20; }

// First point (0,0), second (10,0), dimension line through (10,5): five above the measured points.
std::shared_ptr<DimensionAligned> alignedAlongX() {
    auto dimension = std::make_shared<DimensionAligned>();
    dimension->FirstPoint = XYZ(0, 0, 0);
    dimension->SecondPoint = XYZ(10, 0, 0);
    dimension->DefinitionPoint = XYZ(10, 5, 0);
    dimension->Style()->SetArrowSize(1.2);
    return dimension;
}

TEST(DimensionBlockTest, AlignedLayoutDrawsLinesTrianglesPointsAndText) {
    auto dimension = alignedAlongX();
    dimension->UpdateBlock();
    ASSERT_TRUE(dimension->Block());
    EXPECT_TRUE(dimension->Block()->IsAnonymous());
    EXPECT_EQ(dimension->Block()->Name(), "*D0");
    // The three lines are the dimension line and its two extension lines; the two solids are the
    // arrowheads.
    EXPECT_EQ(blockTypes(*dimension), (std::map<std::string, int>{{"POINT", 4}, {"LINE", 3}, {"SOLID", 2}, {"MTEXT", 1}}));

    const auto points = blockEntities<Point>(*dimension);
    // The first end of the dimension line: the first point (0,0) raised to the height of the
    // definition point, 5.
    EXPECT_EQ(points[2]->Location, XYZ(0, 5, 0));
    EXPECT_EQ(points[2]->Layer()->Name(), "defpoints");
    // Triangles a sixth of the arrow size to each side of the dimension line.
    const auto arrows = blockEntities<Solid>(*dimension);
    // The tip lies on the end of the line, the back edge 1.2 further in, and 1.2 / 6 = 0.2 to each
    // side gives 5.2 and 4.8. The second arrowhead points the other way from (10,5): its back edge
    // lies at 10 - 1.2 = 8.8, and its sides are swapped.
    EXPECT_TRUE(near(arrows[0]->FirstCorner, XYZ(0, 5, 0)));
    EXPECT_TRUE(near(arrows[0]->SecondCorner, XYZ(1.2, 5.2, 0)));
    EXPECT_TRUE(near(arrows[0]->ThirdCorner, XYZ(1.2, 4.8, 0)));
    EXPECT_TRUE(near(arrows[1]->SecondCorner, XYZ(8.8, 4.8, 0)));
    const auto text = blockEntities<MText>(*dimension).front();
    EXPECT_EQ(text->Value, "10");
    // Halfway along the line (X = 5) and above it by the gap set in the style. UpdateBlock writes
    // this point back to the dimension, so it can be read there afterwards.
    EXPECT_TRUE(near(dimension->TextMiddlePoint, XYZ(5, 5 + dimension->Style()->DimensionLineGap, 0)));
    EXPECT_EQ(text->InsertPoint, dimension->TextMiddlePoint);

    // Rebuilding replaces the content; a text placed by the user stays where it is.
    dimension->SetIsTextUserDefinedLocation(true);
    dimension->TextMiddlePoint = XYZ(1, 2, 3);
    dimension->UpdateBlock();
    // 4 points, 3 lines, 2 arrowheads and 1 text make 10; adding to the old content instead of
    // replacing it would give 20.
    EXPECT_EQ(dimension->Block()->Entities().Count(), 10);
    EXPECT_EQ(dimension->TextMiddlePoint, XYZ(1, 2, 3));
}

TEST(DimensionBlockTest, SuppressingADimensionLineDropsItWithBothArrowsButNotTheExtensionLines) {
    for (const bool first : {true, false}) {
        auto aligned = alignedAlongX();
        auto linear = std::make_shared<DimensionLinear>();
        linear->FirstPoint = aligned->FirstPoint;
        linear->SecondPoint = aligned->SecondPoint;
        linear->DefinitionPoint = aligned->DefinitionPoint;
        // A braced list needs one element type, so both pointers are cast to the base class.
        for (Dimension* dimension : {static_cast<Dimension*>(aligned.get()), static_cast<Dimension*>(linear.get())}) {
            (first ? dimension->Style()->SuppressFirstDimensionLine : dimension->Style()->SuppressSecondDimensionLine) = true;
            dimension->UpdateBlock();
            EXPECT_EQ(blockTypes(*dimension), (std::map<std::string, int>{{"POINT", 4}, {"LINE", 2}, {"MTEXT", 1}}))
                << dimension->SubclassMarker() << " first " << first;
        }
    }
}

// A zero arrow size cannot scale an arrow block's insert: the arrowheads are left out and the rest of
// the block is still built.
TEST(DimensionBlockTest, ArrowBlocksAreInsertedAtTheArrowSizeAndLeftOutAtZero) {
    auto arrow = std::make_shared<Tables::BlockRecord>("_ArchTick");
    auto dimension = alignedAlongX();
    dimension->Style()->SetDimArrow1(arrow);
    dimension->Style()->SetDimArrow2(arrow);
    dimension->Style()->SetScaleFactor(2);
    dimension->UpdateBlock();
    const auto inserts = blockEntities<Insert>(*dimension);
    ASSERT_EQ(inserts.size(), 2u);
    // The arrow size 1.2 times the scale factor 2. The two inserts are half a turn apart because
    // they sit at opposite ends of the line.
    EXPECT_DOUBLE_EQ(inserts[0]->XScale(), 2.4);
    EXPECT_DOUBLE_EQ(inserts[0]->Rotation, std::numbers::pi);
    EXPECT_DOUBLE_EQ(inserts[1]->Rotation, 0.0);

    dimension->Style()->SetArrowSize(0);
    EXPECT_NO_THROW(dimension->UpdateBlock());
    // Without arrow blocks the triangles do not come back either: the map has no SOLID.
    EXPECT_EQ(blockTypes(*dimension), (std::map<std::string, int>{{"POINT", 4}, {"LINE", 3}, {"MTEXT", 1}}));
}

TEST(DimensionBlockTest, CentreMarksDrawNoneTwoOrSixLines) {
    struct Case {
        double markSize;
        int centreLines;
    };
    // The sign of the mark size chooses the form: a positive size draws a small cross of two
    // lines, a negative one adds four longer centre lines. A size as tiny as 1e-13 counts as zero.
    const Case cases[] = {{0.0, 0}, {1e-13, 0}, {0.5, 2}, {-0.5, 6}};
    for (const auto& c : cases) {
        auto radius = std::make_shared<DimensionRadius>();
        radius->DefinitionPoint = XYZ(0, 0, 0);
        radius->AngleVertex = XYZ(10, 0, 0);
        radius->TextMiddlePoint = XYZ(5, 0, 0);
        radius->Style()->CenterMarkSize = c.markSize;
        radius->UpdateBlock();
        // One radial line besides the centre lines (the text sits inside the circle).
        EXPECT_EQ(static_cast<int>(blockEntities<Line>(*radius).size()), 1 + c.centreLines) << c.markSize;

        auto diameter = std::make_shared<DimensionDiameter>();
        // The two points lie on opposite sides of the circle, so the centre is again the origin.
        diameter->DefinitionPoint = XYZ(-10, 0, 0);
        diameter->AngleVertex = XYZ(10, 0, 0);
        diameter->Style()->CenterMarkSize = c.markSize;
        diameter->UpdateBlock();
        EXPECT_EQ(static_cast<int>(blockEntities<Line>(*diameter).size()), 1 + c.centreLines) << c.markSize;
    }

    auto radius = std::make_shared<DimensionRadius>();
    radius->AngleVertex = XYZ(10, 0, 0);
    radius->Style()->CenterMarkSize = -0.5;
    radius->Style()->SetScaleFactor(2);
    radius->UpdateBlock();
    const auto lines = blockEntities<Line>(*radius);
    // The iterator arithmetic below needs at least six lines.
    ASSERT_GE(lines.size(), 6u);
    // The centre lines are drawn last, so they are taken from the end, behind the radial line.
    const auto cross = std::vector<std::shared_ptr<Line>>(lines.end() - 6, lines.end());
    // The mark is 0.5 * 2 = 1, so the cross runs from -1 to 1. The long lines start at twice the
    // mark, 2, and end one mark outside the circle, at 10 + 1 = 11.
    EXPECT_EQ(cross[0]->StartPoint, XYZ(0, -1, 0));
    EXPECT_EQ(cross[0]->EndPoint, XYZ(0, 1, 0));
    EXPECT_EQ(cross[2]->StartPoint, XYZ(2, 0, 0));
    EXPECT_EQ(cross[2]->EndPoint, XYZ(11, 0, 0));
    EXPECT_EQ(cross[5]->EndPoint, XYZ(0, -11, 0));
}

TEST(DimensionBlockTest, DiameterTextHasAtMostTwoDecimalsAndNoLeadingZero) {
    struct Case {
        double diameter;
        const char* text;
    };
    const Case cases[] = {{12.5, "12.5"}, {0.333, ".33"}, {7.0, "7"}, {0.004, ""}};
    for (const auto& c : cases) {
        auto diameter = std::make_shared<DimensionDiameter>();
        // The other point stays at the origin, so X is the diameter itself. Trailing zeros are
        // dropped as well: 7.0 becomes 7.
        diameter->AngleVertex = XYZ(c.diameter, 0, 0);
        diameter->UpdateBlock();
        EXPECT_EQ(blockEntities<MText>(*diameter).front()->Value, c.text) << c.diameter;
    }
}

TEST(DimensionBlockTest, OrdinateLayoutRunsFromTheFeatureToTheLeaderEnd) {
    auto ordinate = std::make_shared<DimensionOrdinate>();
    ordinate->FeatureLocation = XYZ(0, 0, 0);
    ordinate->LeaderEndpoint = XYZ(0, 10, 0);
    ordinate->SetIsOrdinateTypeX(true);
    ordinate->UpdateBlock();
    EXPECT_EQ(blockTypes(*ordinate), (std::map<std::string, int>{{"POINT", 2}, {"LINE", 3}, {"MTEXT", 1}}));
    const auto lines = blockEntities<Line>(*ordinate);
    // The leader is drawn last, and its end is the point given by the caller.
    EXPECT_EQ(lines.back()->EndPoint, XYZ(0, 10, 0));
    EXPECT_EQ(blockEntities<MText>(*ordinate).front()->AttachmentPoint, AttachmentPointType::MiddleLeft);
}

TEST(DimensionBlockTest, AngularKindsLeaveTheirBlocksAloneOrEmpty) {
    auto kept = std::make_shared<Tables::BlockRecord>("*D3");
    // The line lets the test tell a block that was left alone from one that was emptied.
    kept->Entities().Add(std::make_shared<Line>());
    DimensionAngular2Line twoLine;
    twoLine.SetBlock(kept);
    twoLine.UpdateBlock();
    EXPECT_EQ(twoLine.Block()->Entities().Count(), 1);

    auto filled = std::make_shared<Tables::BlockRecord>("*D4");
    filled->Entities().Add(std::make_shared<Line>());
    DimensionAngular3Pt threePoint;
    threePoint.SetBlock(filled);
    threePoint.UpdateBlock();
    // Here the block object is kept and only its content goes, so whoever else points at it still
    // finds it.
    EXPECT_EQ(threePoint.Block(), filled);
    EXPECT_EQ(filled->Entities().Count(), 0);

    DimensionArc arc;
    // With no block set, the arc kind makes one and leaves it empty.
    arc.UpdateBlock();
    ASSERT_TRUE(arc.Block());
    EXPECT_EQ(arc.Block()->Entities().Count(), 0);
}

}  // namespace

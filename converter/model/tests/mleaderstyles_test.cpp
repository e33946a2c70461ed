/*
 * Checks multileader styles: their defaults, their class record and above all how they refer to
 * line types, text styles and blocks. Outside a document a style holds records of its own; once
 * added, its references are resolved by name to the document's table entries, and blocks the table
 * lacks are put into it. Cloning or removing a style reverses this by giving it detached copies.
 * Most assertions compare shared pointers, so they tell the table's own record from another record
 * of the same name.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/Exceptions.h"
#include "draftel/Objects/Collections/MLeaderStyleCollection.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/Tables/Collections/LineTypesTable.h"
#include "draftel/Tables/Collections/TextStylesTable.h"

using namespace Draftel;
using namespace Draftel::Entities;
using Objects::MultiLeaderStyle;

namespace {

TEST(MultiLeaderStyleTest, NewStyleDefaults) {
    const MultiLeaderStyle style("Callouts");
    EXPECT_EQ(style.Name(), "Callouts");
    EXPECT_EQ(style.ContentType, LeaderContentType::MText);
    EXPECT_EQ(style.TextHeight, 0.18);
    EXPECT_EQ(style.ArrowheadSize, 0.18);
    EXPECT_EQ(style.LandingGap, 0.09);
    EXPECT_EQ(style.LandingDistance, 0.36);
    EXPECT_EQ(style.BreakGapSize, 0.125);
    EXPECT_EQ(style.ScaleFactor, 1.0);
    EXPECT_EQ(style.MaxLeaderSegmentsPoints, 2);
    EXPECT_TRUE(style.EnableLanding);
    EXPECT_TRUE(style.EnableDogleg);
    EXPECT_EQ(style.LineColor, Color::ByBlock);
    EXPECT_EQ(style.TextColor, Color::ByBlock);
    EXPECT_EQ(style.BlockContentColor, Color::ByBlock);
    EXPECT_EQ(style.LeaderLineWeight, LineWeightType::ByBlock);
    EXPECT_EQ(style.BlockContentScale, Vexmath::XYZ(1, 1, 1));
    EXPECT_EQ(style.TextAngle, TextAngleType::Horizontal);
    EXPECT_EQ(style.PathType, MultiLeaderPathType::Invisible);
    // Arrowhead and block content are optional and start as null, while line type and text style
    // start with usable records that belong to no document.
    EXPECT_EQ(style.Arrowhead(), nullptr);
    EXPECT_EQ(style.BlockContent(), nullptr);
    EXPECT_EQ(style.LeaderLineType()->Name(), "ByLayer");
    EXPECT_EQ(style.LeaderLineType()->Document(), nullptr);
    EXPECT_EQ(style.TextStyle()->Name(), "Standard");
    EXPECT_EQ(style.TextStyle()->Document(), nullptr);
}

TEST(MultiLeaderStyleTest, ClassRecord) {
    const auto record = MultiLeaderStyle().GetDxfClass();
    EXPECT_EQ(record->DxfName, "MLEADERSTYLE");
    EXPECT_EQ(record->CppClassName, "AcDbMLeaderStyle");
    EXPECT_EQ(record->ApplicationName, "ObjectDBX Classes");
    EXPECT_EQ(record->ClassNumber, 500);
    EXPECT_EQ(static_cast<int>(record->DwgVersion), 27);
    EXPECT_EQ(record->MaintenanceVersion, 25);
    EXPECT_EQ(static_cast<int>(record->ProxyFlags), 4095);
    // The item class id marks the record as an object and not an entity, in agreement with
    // IsAnEntity being false.
    EXPECT_EQ(record->ItemClassId(), 499);
    EXPECT_FALSE(record->IsAnEntity);
    // Each call builds a new record, so changing one that was returned does not affect later
    // calls.
    EXPECT_NE(record, MultiLeaderStyle().GetDxfClass());
}

TEST(MultiLeaderStyleTest, RequiredReferencesRefuseNone) {
    MultiLeaderStyle style;
    // The present records are kept so that the checks after the refused calls can show that
    // nothing was replaced.
    const auto lineType = style.LeaderLineType();
    const auto textStyle = style.TextStyle();
    EXPECT_RAISES(ArgumentNullException, style.SetLeaderLineType(nullptr), "Value cannot be null.");
    EXPECT_RAISES(ArgumentNullException, style.SetTextStyle(nullptr), "Value cannot be null.");
    EXPECT_EQ(style.LeaderLineType(), lineType);
    EXPECT_EQ(style.TextStyle(), textStyle);
}

TEST(MultiLeaderStyleTest, AddedToADocumentTakesItsRecords) {
    CadDocument document;
    auto style = std::make_shared<MultiLeaderStyle>("Callouts");
    auto arrow = std::make_shared<Tables::BlockRecord>("_ArchTick");
    // The arrow block is set while the style is still outside a document, so it can only reach the
    // block table when the style is added below.
    style->SetArrowhead(arrow);
    document.MLeaderStyles()->Add(style);

    // The style's own ByLayer and Standard records give way to the table's records of the same
    // names.
    EXPECT_EQ(style->LeaderLineType(), (*document.LineTypes())["ByLayer"]);
    EXPECT_EQ(style->TextStyle(), (*document.TextStyles())["Standard"]);
    // A block name the table lacks joins the table with the style's record.
    EXPECT_EQ(style->Arrowhead(), arrow);
    EXPECT_EQ((*document.BlockRecords())["_ArchTick"], arrow);
    EXPECT_EQ(arrow->Document(), &document);

    // None is stored without consulting the table.
    style->SetArrowhead(nullptr);
    EXPECT_EQ(style->Arrowhead(), nullptr);
    // Clearing the reference leaves the block in the table, since other objects may use it.
    EXPECT_TRUE(document.BlockRecords()->Contains("_ArchTick"));
}

TEST(MultiLeaderStyleTest, CloneAndDetachHoldCopies) {
    CadDocument document;
    auto style = std::make_shared<MultiLeaderStyle>("Callouts");
    document.MLeaderStyles()->Add(style);
    const auto content = std::make_shared<Tables::BlockRecord>("Balloon");
    // The style is already in the document here, so the setter itself puts the block into the
    // table; the last check of this test relies on that.
    style->SetBlockContent(content);
    const auto textStyle = (*document.TextStyles())["Standard"];
    const auto lineType = (*document.LineTypes())["ByLayer"];

    // The copy belongs to no document, so it must not point at table records. Names match while
    // pointers differ, and the missing arrowhead stays null.
    const auto copy = CloneTyped(*style);
    EXPECT_EQ(copy->Document(), nullptr);
    EXPECT_NE(copy->TextStyle(), textStyle);
    EXPECT_EQ(copy->TextStyle()->Name(), "Standard");
    EXPECT_NE(copy->LeaderLineType(), lineType);
    EXPECT_EQ(copy->LeaderLineType()->Name(), "ByLayer");
    ASSERT_NE(copy->BlockContent(), nullptr);
    EXPECT_NE(copy->BlockContent(), content);
    EXPECT_EQ(copy->BlockContent()->Name(), "Balloon");
    EXPECT_EQ(copy->Arrowhead(), nullptr);
    // The source still refers to the document's records.
    EXPECT_EQ(style->TextStyle(), textStyle);
    EXPECT_EQ(style->BlockContent(), content);

    // The local shared pointer keeps the style alive after removal, so its references can still be
    // inspected. They have been replaced by detached copies.
    document.MLeaderStyles()->Remove("Callouts");
    EXPECT_NE(style->TextStyle(), textStyle);
    EXPECT_EQ(style->TextStyle()->Document(), nullptr);
    EXPECT_NE(style->LeaderLineType(), lineType);
    EXPECT_NE(style->BlockContent(), content);
    EXPECT_EQ(style->BlockContent()->Name(), "Balloon");
    // Only the style leaves; the block it brought in stays with the document.
    EXPECT_EQ(content->Document(), &document);
}

TEST(MLeaderStyleCollectionTest, NewDocumentHasStandard) {
    CadDocument document;
    const auto standard = document.MLeaderStyles()->Dictionary()->GetEntry<MultiLeaderStyle>("Standard");
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->TextStyle(), (*document.TextStyles())["Standard"]);
    // A new document has already run its defaults, so a repeat must find Standard present and add
    // no second entry.
    document.MLeaderStyles()->CreateDefaults();
    EXPECT_EQ(document.MLeaderStyles()->Entries().size(), 1u);
}

}  // namespace

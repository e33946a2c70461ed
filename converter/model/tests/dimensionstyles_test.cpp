/*
 * Checks how a dimension style turns its stored variables into text settings, how its references
 * follow it in and out of a document, and how its values are reached by DXF group code. The text
 * tests use a free style with no document. The reference tests compare pointers, because the point
 * is whether the style holds the table's own record or a private one of the same name. The last
 * test reads and writes one style through the class map.
 */
#include <gtest/gtest.h>

#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/DxfMap.h"
#include "draftel/Exceptions.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/Tables/Collections/DimensionStylesTable.h"
#include "draftel/Tables/Collections/LineTypesTable.h"
#include "draftel/Tables/Collections/TextStylesTable.h"
#include "draftel/Tables/DimensionStyle.h"

using namespace Draftel;
using Tables::DimensionStyle;

namespace {

TEST(DimensionStyleText, PrefixAndSuffixSplitAtTheFirstMarker) {
    struct Case {
        const char* postFix;
        const char* prefix;
        const char* suffix;
    };
    // The text before the first "<>" is the prefix and all text after it the suffix, so "a<>b<>c"
    // gives "a" and "b<>c". Without a marker the whole text is the suffix; a lone "<" is no
    // marker.
    const Case cases[] = {
        {"<>mm", "", "mm"}, {"R<>", "R", ""}, {"mm", "", "mm"}, {"a<>b<>c", "a", "b<>c"}, {"<", "", "<"}, {"", "", ""},
    };
    for (const auto& c : cases) {
        DimensionStyle style("s");
        style.PostFix = c.postFix;
        EXPECT_EQ(style.Prefix(), c.prefix) << c.postFix;
        EXPECT_EQ(style.Suffix(), c.suffix) << c.postFix;
    }
}

TEST(DimensionStyleText, RoundingTiesToEven) {
    DimensionStyle style("s");
    // With Rounding at its default the value comes back unchanged.
    EXPECT_EQ(style.ApplyRounding(0.3333), 0.3333);
    style.Rounding = 0.25;
    // 0.125 / 0.25 is 0.5, a tie that goes to the even 0. Below, 0.375 / 0.25 is 1.5, which goes
    // to 2 and gives 0.5. Rounding ties upward would give 0.25 here.
    EXPECT_EQ(style.ApplyRounding(0.125), 0.0);
    EXPECT_EQ(style.ApplyRounding(0.375), 0.5);
    // The flag selects AlternateUnitRounding, which is still at its default, so the Rounding of
    // 0.25 has no effect.
    EXPECT_EQ(style.ApplyRounding(0.375, true), 0.375);
    style.AlternateUnitRounding = 0.5;
    // 0.8 / 0.5 is 1.6, which rounds to 2 steps of 0.5.
    EXPECT_EQ(style.ApplyRounding(0.8, true), 1.0);
}

TEST(DimensionStyleText, UnitFormatFromTheVariables) {
    DimensionStyle style("s");
    style.DecimalPlaces = 4;
    // A value of -1 makes the angular places follow DecimalPlaces, hence the 4 expected below.
    style.AngularDecimalPlaces = -1;
    style.DecimalSeparator = u',';
    style.ToleranceScaleFactor = 0.5;
    style.FractionFormat = FractionFormat::None;
    style.ZeroHandling = ZeroHandling::SuppressDecimalLeadingZeroes;
    style.AngularZeroHandling = AngularZeroHandling::SupressTrailingZeroes;
    const auto format = style.GetUnitStyleFormat();
    EXPECT_EQ(format.LinearDecimalPlaces(), 4);
    EXPECT_EQ(format.AngularDecimalPlaces(), 4);
    EXPECT_EQ(format.DecimalSeparator, ",");
    EXPECT_EQ(format.FractionHeightScale(), 0.5);
    EXPECT_EQ(format.FractionType, FractionFormat::None);
    // Four places give 0.2500; the leading zero is dropped and the comma replaces the point.
    EXPECT_EQ(format.ToDecimal(0.25), ",2500");
    EXPECT_EQ(format.FeetSymbol, "'");

    style.AngularDecimalPlaces = 1;
    EXPECT_EQ(style.GetUnitStyleFormat().AngularDecimalPlaces(), 1);
    // A count or factor the format refuses leaves the format's default.
    style.DecimalPlaces = -3;
    style.ToleranceScaleFactor = 0;
    EXPECT_EQ(style.GetUnitStyleFormat().LinearDecimalPlaces(), 2);
    EXPECT_EQ(style.GetUnitStyleFormat().FractionHeightScale(), 1.0);
}

TEST(DimensionStyleReferences, NewStyle) {
    const auto style = DimensionStyle::Default();
    EXPECT_EQ(style->Name(), "Standard");
    ASSERT_NE(style->Style(), nullptr);
    EXPECT_EQ(style->Style()->Name(), "Standard");
    EXPECT_EQ(style->LineType(), nullptr);
    EXPECT_EQ(style->ArrowBlock(), nullptr);
    EXPECT_THROW(style->SetStyle(nullptr), ArgumentNullException);
    EXPECT_NO_THROW(style->SetLineType(nullptr));
}

TEST(DimensionStyleReferences, FollowTheDocument) {
    CadDocument document;
    auto style = std::make_shared<DimensionStyle>("ISO");
    // Held so that the test can show below that joining the document replaced this text style.
    const auto privateText = style->Style();
    style->SetLineType(std::make_shared<Tables::LineType>("CENTER"));
    style->SetArrowBlock(std::make_shared<Tables::BlockRecord>("_ArchTick"));
    document.DimensionStyles()->Add(style);

    // Adding the style swaps each reference for the record of that name in the document's table.
    EXPECT_EQ(style->Style(), (*document.TextStyles())["Standard"]);
    EXPECT_NE(style->Style(), privateText);
    EXPECT_EQ(style->LineType(), (*document.LineTypes())["CENTER"]);
    EXPECT_EQ(style->ArrowBlock(), (*document.BlockRecords())["_ArchTick"]);
    EXPECT_EQ(style->ArrowBlock()->Document(), &document);
    EXPECT_EQ(style->LineTypeExt1(), nullptr);

    // Set inside the document: a new name joins the table, a known one takes the table's record.
    style->SetDimArrow1(std::make_shared<Tables::BlockRecord>("_Dot"));
    EXPECT_TRUE(document.BlockRecords()->Contains("_Dot"));
    style->SetLineTypeExt1(std::make_shared<Tables::LineType>("CENTER"));
    EXPECT_EQ(style->LineTypeExt1(), style->LineType());
    // Two properties of the style now point to CENTER, yet the style counts as one reference.
    EXPECT_EQ(document.LineTypes()->ReferenceCount("CENTER"), 1u);

    // The copy belongs to no document, so it gets its own records with the same names; a null
    // reference stays null.
    const auto copy = CloneTyped(*style);
    EXPECT_EQ(copy->Document(), nullptr);
    EXPECT_NE(copy->LineType(), style->LineType());
    EXPECT_EQ(copy->LineType()->Name(), "CENTER");
    EXPECT_NE(copy->ArrowBlock(), style->ArrowBlock());
    EXPECT_EQ(copy->ArrowBlock()->Name(), "_ArchTick");
    EXPECT_NE(copy->Style(), style->Style());
    EXPECT_EQ(copy->DimArrow2(), nullptr);
}

TEST(DimensionStyleReferences, DetachedStyleKeepsPrivateCopies) {
    CadDocument document;
    auto style = std::make_shared<DimensionStyle>("ISO");
    style->SetLineType(std::make_shared<Tables::LineType>("HIDDEN"));
    document.DimensionStyles()->Add(style);
    // The table's records are taken before the removal, since the style lets go of them when it is
    // detached.
    const auto tableLineType = style->LineType();
    const auto tableText = style->Style();
    document.RemoveCadObject(style);
    EXPECT_EQ(style->Document(), nullptr);
    EXPECT_NE(style->LineType(), tableLineType);
    EXPECT_EQ(style->LineType()->Name(), "HIDDEN");
    EXPECT_NE(style->Style(), tableText);
    // Leaving the document also gives up the style's reference on the table record.
    EXPECT_EQ(document.LineTypes()->ReferenceCount("HIDDEN"), 0u);
}

TEST(DimensionStyleDeclarations, VariablesByGroupCode) {
    DimensionStyle style("s");
    style.SetArrowSize(2.5);
    style.DecimalSeparator = u',';
    style.DimensionLineColor = Color(std::int16_t{3});
    const DxfClassMap map = DxfClassMap::Create<DimensionStyle>();
    // std::get throws unless the stored alternative matches exactly, so these lines check the raw
    // type as well as the value. The colour comes out as its 16-bit index.
    EXPECT_EQ(std::get<double>(map.DxfProperties.Find(41)->GetRawValue(41, style)), 2.5);
    EXPECT_EQ(std::get<char16_t>(map.DxfProperties.Find(278)->GetRawValue(278, style)), u',');
    EXPECT_EQ(std::get<std::int16_t>(map.DxfProperties.Find(176)->GetRawValue(176, style)), 3);
    EXPECT_EQ(map.DxfProperties.Find(50)->ReferenceType(), DxfReferenceType::IsAngle);
    EXPECT_EQ(map.DxfProperties.Find(340)->ReferenceType(), DxfReferenceType::Handle);
    EXPECT_FALSE(map.DxfProperties.Contains(0));
    // Setting by code goes through the checking setters.
    EXPECT_THROW(map.DxfProperties.Find(140)->SetValue(140, style, 0.0), ArgumentOutOfRangeException);
    map.DxfProperties.Find(271)->SetValue(271, style, std::int16_t{5});
    EXPECT_EQ(style.DecimalPlaces, 5);
}

}  // namespace

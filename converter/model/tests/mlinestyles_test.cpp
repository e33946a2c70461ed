/*
 * Checks multiline styles and the elements they own, each of which has an offset, a colour and a
 * line type. A style reaches its line types through its elements, so joining or leaving a document
 * has to pass through the style to every element. In a document a line type is looked up by name,
 * ignoring letter case, and added to the table if it is not there; outside one, each element holds
 * a private record. An element can belong to one style only, which is why cloning a style also
 * creates new elements.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/DxfMap.h"
#include "draftel/Exceptions.h"
#include "draftel/Objects/Collections/MLineStyleCollection.h"
#include "draftel/Tables/Collections/LineTypesTable.h"

using namespace Draftel;
using Objects::MLineStyle;
using Tables::LineType;

namespace {

// Without a line type the setter is skipped and the element keeps the one it was constructed with,
// which is named ByLayer.
std::shared_ptr<MLineStyle::Element> element(double offset, std::shared_ptr<LineType> lineType = nullptr) {
    auto e = std::make_shared<MLineStyle::Element>();
    e->Offset = offset;
    if (lineType) e->SetLineType(std::move(lineType));
    return e;
}

TEST(MLineStyleTest, DefaultStyle) {
    const auto style = MLineStyle::Default();
    EXPECT_EQ(style->Name(), "Standard");
    // The literal is pi/2 as a double, so exact comparison works and the angles are seen to be in
    // radians.
    EXPECT_EQ(style->StartAngle, 1.5707963267948966);
    EXPECT_EQ(style->EndAngle, 1.5707963267948966);
    EXPECT_EQ(style->FillColor, Color::ByLayer);
    EXPECT_EQ(style->Flags, Objects::MLineStyleFlags::None);
    ASSERT_EQ(style->Elements().size(), 2u);
    // Order matters: the positive offset comes first, and code that addresses elements by index
    // sees it at 0.
    EXPECT_EQ(style->Elements()[0]->Offset, 0.5);
    EXPECT_EQ(style->Elements()[1]->Offset, -0.5);
    for (const auto& e : style->Elements()) {
        EXPECT_EQ(e->Owner(), style.get());
        EXPECT_EQ(e->Color, Color::ByLayer);
        EXPECT_EQ(e->LineType()->Name(), "ByLayer");
        EXPECT_EQ(e->LineType()->Document(), nullptr);
    }
    // Even two elements of one style do not share their ByLayer record, so changing one cannot
    // affect the other.
    EXPECT_NE(style->Elements()[0]->LineType(), style->Elements()[1]->LineType());
    // Default() builds a new style on each call, so a caller may change or add the result without
    // touching another's.
    EXPECT_NE(MLineStyle::Default(), MLineStyle::Default());
}

TEST(MLineStyleTest, CapAnglesAreDeclaredAsAngles) {
    const auto map = DxfClassMap::Create<MLineStyle>();
    for (int code : {51, 52}) {
        const DxfProperty* property = map.DxfProperties.Find(code);
        ASSERT_NE(property, nullptr) << code;
        // The reference type is a set of flags, so the angle bit is tested on its own and may be
        // combined with others.
        EXPECT_TRUE(Vexutil::Extensions::HasFlag(property->ReferenceType(), DxfReferenceType::IsAngle)) << code;
    }
    EXPECT_NE(map.DxfProperties.Find(2), nullptr);
}

TEST(MLineStyleTest, AnElementBelongsToOneStyle) {
    auto first = std::make_shared<MLineStyle>("First");
    auto second = std::make_shared<MLineStyle>("Second");
    auto shared = element(1.0);
    first->AddElement(shared);
    // Ownership is checked before insertion: the second style stays empty and the element still
    // belongs to the first. The message names the present owner.
    EXPECT_RAISES(ArgumentException, second->AddElement(shared), "Element already assigned to a MLineStyle: First");
    EXPECT_TRUE(second->Elements().empty());
    EXPECT_EQ(shared->Owner(), first.get());
}

TEST(MLineStyleTest, ElementLineTypesFollowTheDocument) {
    CadDocument document;
    auto style = std::make_shared<MLineStyle>("Rails");
    // The style joins the document while empty, so the line types below are resolved by AddElement
    // and SetLineType and not by this call.
    document.MLineStyles()->Add(style);
    const auto continuous = (*document.LineTypes())["Continuous"];

    // Added to a style in the document: the table's record of the name, in any letter case.
    auto added = element(0.25, std::make_shared<LineType>("CONTINUOUS"));
    style->AddElement(added);
    EXPECT_EQ(added->LineType(), continuous);

    // Set afterwards: the same rule; a name the table lacks joins the table.
    auto dashed = std::make_shared<LineType>("DASHED2");
    added->SetLineType(dashed);
    // As the table had no such name, the very object passed in becomes the table's record, and no
    // copy is made.
    EXPECT_EQ(added->LineType(), dashed);
    EXPECT_EQ((*document.LineTypes())["DASHED2"], dashed);
}

TEST(MLineStyleTest, AttachingRebindsAndDetachingKeepsPrivateCopies) {
    CadDocument document;
    auto style = std::make_shared<MLineStyle>("Rails");
    // One element names its line type in lower case and the other keeps its default, so adding the
    // style must resolve both kinds.
    style->AddElement(element(0.5, std::make_shared<LineType>("continuous")));
    style->AddElement(element(-0.5));
    document.MLineStyles()->Add(style);
    const auto continuous = (*document.LineTypes())["Continuous"];
    const auto byLayer = (*document.LineTypes())["ByLayer"];
    EXPECT_EQ(style->Elements()[0]->LineType(), continuous);
    EXPECT_EQ(style->Elements()[1]->LineType(), byLayer);

    document.MLineStyles()->Remove("Rails");
    EXPECT_EQ(style->Document(), nullptr);
    const auto& detached = style->Elements();
    EXPECT_NE(detached[0]->LineType(), continuous);
    // The name is now spelled as in the table, not "continuous" as first given, which shows that
    // the copy was made from the table's record.
    EXPECT_EQ(detached[0]->LineType()->Name(), "Continuous");
    EXPECT_EQ(detached[0]->LineType()->Document(), nullptr);
    EXPECT_NE(detached[1]->LineType(), byLayer);
    EXPECT_EQ(detached[1]->LineType()->Name(), "ByLayer");
    // The document's records are untouched.
    EXPECT_EQ(continuous->Document(), &document);
    EXPECT_EQ((*document.LineTypes())["Continuous"], continuous);
}

TEST(MLineStyleTest, CloneHasItsOwnElements) {
    CadDocument document;
    auto style = std::make_shared<MLineStyle>("Rails");
    style->Description = "two rails";
    // Two flags are combined so that a clone keeping only one of them would fail the comparison.
    style->Flags = Objects::MLineStyleFlags::FillOn | Objects::MLineStyleFlags::EndRoundCap;
    auto red = element(2.0);
    // Only this element differs from the default colour, so the loop would notice a clone that
    // resets colours.
    red->Color = Color(1);
    style->AddElement(red);
    style->AddElement(element(-2.0));
    document.MLineStyles()->Add(style);

    const auto copy = CloneTyped(*style);
    EXPECT_EQ(copy->Document(), nullptr);
    EXPECT_EQ(copy->Description, "two rails");
    EXPECT_EQ(copy->Flags, style->Flags);
    ASSERT_EQ(copy->Elements().size(), 2u);
    // Values must agree while identities differ, for the element and for its line type too,
    // because the copy is outside the document and cannot share table records.
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& source = style->Elements()[i];
        const auto& cloned = copy->Elements()[i];
        EXPECT_NE(cloned, source);
        EXPECT_EQ(cloned->Owner(), copy.get());
        EXPECT_EQ(cloned->Offset, source->Offset);
        EXPECT_EQ(cloned->Color, source->Color);
        EXPECT_NE(cloned->LineType(), source->LineType());
        EXPECT_EQ(cloned->LineType()->Name(), source->LineType()->Name());
    }
    EXPECT_EQ(style->Elements()[0]->Owner(), style.get());
    // The source stays attached: its element still refers to the table's ByLayer after cloning.
    EXPECT_EQ(style->Elements()[0]->LineType(), (*document.LineTypes())["ByLayer"]);
}

TEST(MLineStyleCollectionTest, NewDocumentHasStandardAndFallsBackToIt) {
    CadDocument document;
    auto& styles = *document.MLineStyles();
    const auto standard = styles.Dictionary()->GetEntry<MLineStyle>("Standard");
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->Elements().size(), 2u);
    EXPECT_EQ(standard->Elements()[0]->LineType(), (*document.LineTypes())["ByLayer"]);

    // A second run of the defaults keeps the present style.
    styles.CreateDefaults();
    // Comparing pointers proves that the style was left in place; one rebuilt with equal content
    // would fail here.
    EXPECT_EQ(styles.Dictionary()->GetEntry<MLineStyle>("Standard"), standard);
    EXPECT_EQ(styles.Entries().size(), 1u);
}

}  // namespace

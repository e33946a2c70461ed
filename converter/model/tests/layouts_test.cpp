/*
 * Checks page setups, layouts, scales and the document collections that hold them, by building an
 * object, changing it through its setters and comparing the state it is left in. Much of it
 * follows the link between a layout and its block record: SetAssociatedBlock makes the link,
 * adding the layout to a document brings the record into the block table, and removing the layout
 * swaps the record for a private copy. Collection tests build their own CadDocument, so nothing
 * passes from one test to the next and they can run in any order. Later expectations such as
 * limits, extents and viewport height follow from the default sheet of 297 by 210 millimetres.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TestSupport.h"
#include "draftel/CadDocument.h"
#include "draftel/DxfMap.h"
#include "draftel/Exceptions.h"
#include "draftel/Objects/Collections/LayoutCollection.h"
#include "draftel/Objects/Collections/ScaleCollection.h"
#include "draftel/Objects/Layout.h"
#include "draftel/Objects/Scale.h"
#include "draftel/Objects/VisualStyle.h"
#include "draftel/Entities/Viewport.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"

using namespace Draftel;
using Objects::Layout;
using Objects::PlotSettings;
using Objects::Scale;

namespace {

// The sheet lies on its side: width is 297 and height 210, although the paper size name puts 210
// first. Code that reads dimensions from the name has to keep that swap in mind.
TEST(PlotSettingsTest, NewPageSetup) {
    const PlotSettings settings;
    EXPECT_EQ(static_cast<int>(settings.Flags), 688);
    EXPECT_EQ(settings.PaperWidth, 297.0);
    EXPECT_EQ(settings.PaperHeight, 210.0);
    EXPECT_EQ(settings.PaperUnits, Objects::PlotPaperUnits::Millimeters);
    EXPECT_EQ(settings.PageName, "none_device");
    EXPECT_EQ(settings.PaperSize, "ISO_A4_(210.00_x_297.00_MM)");
    EXPECT_EQ(settings.ShadePlotDPI(), 300);
    EXPECT_EQ(settings.PrintScale(), 1.0);
    EXPECT_EQ(settings.Name(), "");
}

// Both setters check before they store, so a refused value leaves the old one in place.
TEST(PlotSettingsTest, ScalesMustBePositive) {
    PlotSettings settings;
    for (double refused : {0.0, -2.0}) {
        EXPECT_RAISES(ArgumentOutOfRangeException, settings.SetDenominatorScale(refused),
                      "Value must be greater than zero");
        EXPECT_RAISES(ArgumentOutOfRangeException, settings.SetNumeratorScale(refused),
                      "Value must be greater than zero");
    }
    // Two refused calls came before this, with 0 and -2, and the starting value of 1 is still
    // there.
    EXPECT_EQ(settings.DenominatorScale(), 1.0);
    // The loop above has shown that this call throws, so the block only looks inside the
    // exception. The parameter name is the property's, without the Set prefix, and -2.0 is written
    // as "-2" with no decimals.
    try {
        settings.SetNumeratorScale(-2.0);
    } catch (const ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "NumeratorScale");
        EXPECT_EQ(error.ActualValue(), "-2");
    }
    // The print scale is the numerator divided by the denominator: the numerator is still 1, and 1
    // / 0.5 gives 2.
    settings.SetDenominatorScale(0.5);
    EXPECT_EQ(settings.PrintScale(), 2.0);
    // The check is "not greater than zero fails": a value that is not a number is stored.
    settings.SetNumeratorScale(std::numeric_limits<double>::quiet_NaN());
    // A NaN compares unequal even to itself, so EXPECT_EQ could not confirm the stored value.
    EXPECT_TRUE(std::isnan(settings.NumeratorScale()));
}

TEST(PlotSettingsTest, ShadePlotResolutionFromOneHundred) {
    PlotSettings settings;
    EXPECT_RAISES(ArgumentOutOfRangeException, settings.SetShadePlotDPI(99),
                  "The valid shade plot DPI values range from 100 to 23767.");
    EXPECT_EQ(settings.ShadePlotDPI(), 300);
    // Both ends of what is accepted: 99 was just refused, so 100 is the lowest, and 32767 is the
    // largest number an int16_t can hold.
    for (std::int16_t stored : {std::int16_t{100}, std::int16_t{32767}}) {
        settings.SetShadePlotDPI(stored);
        EXPECT_EQ(settings.ShadePlotDPI(), stored);
    }
}

// The order of the codes matters as well as the set of them. The list is not ascending, since 70
// follows 143 and 147 follows 78, so a map that sorted its keys would fail here.
TEST(PlotSettingsTest, GroupCodesInDeclarationOrder) {
    std::vector<int> codes;
    DxfClassMap::Create<PlotSettings>().DxfProperties.ForEach([&](int code, const DxfProperty&) { codes.push_back(code); });
    const std::vector<int> expected = {1,  2,   4,   6,   7,   40,  41, 42, 43, 44, 45, 46, 47, 48, 49, 140,
                                       141, 142, 143, 70, 72, 73, 74, 75, 76, 77, 78, 147, 148, 149, 333};
    EXPECT_EQ(codes, expected);

    PlotSettings settings;
    const DxfClassMap map = DxfClassMap::Create<PlotSettings>();
    // Writing through the map lands in the object itself: code 42 reaches the right margin, one
    // member of a nested value.
    map.DxfProperties.Find(42)->SetValue(42, settings, 7.5);
    EXPECT_EQ(settings.UnprintableMargin.Right, 7.5);
    // The map goes through the checked setter rather than straight to the storage, so a zero read
    // under code 143 is refused just as a direct call would be, and the denominator stays 1.
    EXPECT_THROW(map.DxfProperties.Find(143)->SetValue(143, settings, 0.0), ArgumentOutOfRangeException);
    EXPECT_EQ(settings.DenominatorScale(), 1.0);
    EXPECT_EQ(map.DxfProperties.Find(333)->ReferenceType(), DxfReferenceType::Ignored);

    Layout layout("Sheet");
    layout.TabOrder = 3;
    // A layout has its own map, in which code 1 gives the layout name. std::get throws when the
    // variant holds another type, so these lines also fix the raw types: string, 32-bit integer
    // and double.
    const DxfClassMap layoutMap = DxfClassMap::Create<Layout>();
    EXPECT_EQ(std::get<std::string>(layoutMap.DxfProperties.Find(1)->GetRawValue(1, layout)), "Sheet");
    EXPECT_EQ(std::get<std::int32_t>(layoutMap.DxfProperties.Find(71)->GetRawValue(71, layout)), 3);
    EXPECT_EQ(std::get<double>(layoutMap.DxfProperties.Find(21)->GetRawValue(21, layout)), 202.5);
}

// A layout shares page setup members such as PaperWidth but must report its own class record, with
// zeros where the page setup has 23 and 42.
TEST(ClassRecords, PlotObjects) {
    struct Case {
        std::shared_ptr<Classes::DxfClass> record;
        const char* dxfName;
        const char* cppName;
        int dwgVersion;
        int proxyFlags;
        int maintenance;
    };
    // The objects are temporaries that die at once; the shared pointer in each row keeps its
    // record alive for the loop.
    const Case cases[] = {
        {PlotSettings().GetDxfClass(), "PLOTSETTINGS", "AcDbPlotSettings", 23, 0, 42},
        {Scale().GetDxfClass(), "SCALE", "AcDbScale", 27, 0x481, 1},
        {Objects::VisualStyle().GetDxfClass(), "VISUALSTYLE", "AcDbVisualStyle", 27, 0xFFF, 0},
        {Layout().GetDxfClass(), "LAYOUT", "AcDbLayout", 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.record->DxfName, c.dxfName);
        EXPECT_EQ(c.record->CppClassName, c.cppName);
        EXPECT_EQ(static_cast<int>(c.record->DwgVersion), c.dwgVersion) << c.dxfName;
        EXPECT_EQ(static_cast<int>(c.record->ProxyFlags), c.proxyFlags) << c.dxfName;
        EXPECT_EQ(c.record->MaintenanceVersion, c.maintenance) << c.dxfName;
        // These classes are plain objects, which carry 499; the multileader, an entity, is
        // expected to carry 498 in its own test.
        EXPECT_EQ(c.record->ItemClassId(), 499);
        EXPECT_EQ(c.record->ApplicationName, "ObjectDBX Classes");
        // The four records share the number 500, so it cannot be used to tell them apart.
        EXPECT_EQ(c.record->ClassNumber, 500);
    }
}

// The two pointers must differ, because scales can be edited: with one shared instance, a change
// made by one holder would show up for the others.
TEST(ScaleTest, DefaultIsANewUnitScaleEachTime) {
    const auto first = Scale::Default();
    const auto second = Scale::Default();
    EXPECT_NE(first, second);
    for (const auto& scale : {first, second}) {
        EXPECT_EQ(scale->Name(), "1:1");
        EXPECT_EQ(scale->PaperUnits, 1.0);
        EXPECT_EQ(scale->DrawingUnits, 1.0);
        EXPECT_TRUE(scale->IsUnitScale);
    }
}

TEST(ScaleCollectionTest, DefaultsKeepAPresentScale) {
    CadDocument document;
    auto& scales = *document.Scales();
    EXPECT_EQ(scales.Entries().size(), 17u);
    const auto half = scales.Dictionary()->GetEntry<Scale>("1:2");
    ASSERT_NE(half, nullptr);
    EXPECT_FALSE(half->IsUnitScale);
    // The name reads paper to drawing: "1:2" puts one paper unit against two drawing units, and
    // "100:1" below has 100 paper units.
    EXPECT_EQ(half->DrawingUnits, 2.0);
    EXPECT_TRUE(scales.Dictionary()->GetEntry<Scale>("1:1")->IsUnitScale);
    EXPECT_EQ(scales.Dictionary()->GetEntry<Scale>("100:1")->PaperUnits, 100.0);

    // Taking out "1:4" gives CreateDefaults something to restore. The replacement "1:2" holds 3
    // and 7, so it cannot be mistaken for the default. The count goes 17, 16, 15, back to 16 with
    // the replacement, and CreateDefaults adds only "1:4" to reach 17.
    scales.Remove("1:4");
    auto own = std::make_shared<Scale>("1:2", 3.0, 7.0);
    scales.Dictionary()->Remove("1:2");
    scales.Dictionary()->Add(own);
    scales.CreateDefaults();
    // Comparing pointers shows that the very same object survived, not an equal one.
    EXPECT_EQ(scales.Dictionary()->GetEntry<Scale>("1:2"), own);
    EXPECT_EQ(scales.Entries().size(), 17u);
}

// A rename has to move the dictionary key too, otherwise the scale would stay filed under its old
// name. The cast reads the name through the base class, which must give the same string as the
// scale itself.
TEST(ScaleTest, RenamingReachesTheObjectName) {
    CadDocument document;
    auto scale = document.Scales()->Dictionary()->GetEntry<Scale>("1:10");
    scale->SetName("1:11");
    EXPECT_EQ(static_cast<const Objects::NonGraphicalObject&>(*scale).Name(), "1:11");
    EXPECT_TRUE(document.Scales()->ContainsKey("1:11"));
    EXPECT_FALSE(document.Scales()->ContainsKey("1:10"));
}

TEST(LayoutTest, NewLayout) {
    const auto layout = std::make_shared<Layout>();
    EXPECT_EQ(layout->ToString(), "LAYOUT:");
    EXPECT_EQ(layout->AssociatedBlock(), nullptr);
    EXPECT_EQ(layout->LayoutFlags, Objects::LayoutFlags::PaperSpaceLinetypeScaling);
    // The limits span exactly one sheet: 277 - (-20) = 297 across and 202.5 - (-7.5) = 210 up.
    EXPECT_EQ(layout->MaxLimits, Vexmath::XY(277.0, 202.5));
    EXPECT_EQ(layout->MinLimits, Vexmath::XY(-20.0, -7.5));
    EXPECT_EQ(layout->MaxExtents, Vexmath::XYZ(231.3, 175.5, 0));
    EXPECT_EQ(layout->MinExtents, Vexmath::XYZ(25.7, 19.5, 0));
    EXPECT_EQ(layout->YAxis, Vexmath::XYZ::AxisY);
    EXPECT_EQ(layout->PaperWidth, 297.0);
    EXPECT_EQ(Layout("Sheet").ToString(), "LAYOUT:Sheet");
}

// The whole name is compared without regard to case: "Models" only starts with the reserved word
// and counts as paper, as does an empty name.
TEST(LayoutTest, OnlyModelInAnyCaseIsNotPaper) {
    const std::pair<const char*, bool> cases[] = {
        {"Model", false}, {"MODEL", false}, {"model", false}, {"Layout1", true}, {"Models", true}, {"", true},
    };
    for (const auto& [name, paper] : cases) EXPECT_EQ(Layout(name).IsPaperSpace(), paper) << name;
}

TEST(LayoutTest, AssociatedBlockLinksBothWays) {
    auto layout = std::make_shared<Layout>("Sheet");
    EXPECT_THROW(layout->SetAssociatedBlock(nullptr), ArgumentNullException);
    auto first = std::make_shared<Tables::BlockRecord>("*Paper_Space0");
    // One call sets both ends, so callers do not set the record's layout themselves.
    layout->SetAssociatedBlock(first);
    EXPECT_EQ(first->Layout(), layout);
    auto second = std::make_shared<Tables::BlockRecord>("*Paper_Space1");
    layout->SetAssociatedBlock(second);
    EXPECT_EQ(layout->AssociatedBlock(), second);
    EXPECT_EQ(second->Layout(), layout);
    // The previous record keeps its link.
    EXPECT_EQ(first->Layout(), layout);
}

TEST(LayoutTest, SpaceFactoriesMakeNewPairs) {
    const auto first = Tables::BlockRecord::ModelSpace();
    const auto second = Tables::BlockRecord::ModelSpace();
    EXPECT_NE(first, second);
    ASSERT_NE(first->Layout(), nullptr);
    EXPECT_EQ(first->Name(), "*Model_Space");
    EXPECT_EQ(first->Layout()->Name(), "Model");
    EXPECT_EQ(first->Layout()->AssociatedBlock(), first);
    const auto paper = Tables::BlockRecord::PaperSpace();
    EXPECT_EQ(paper->Name(), "*Paper_Space");
    EXPECT_EQ(paper->Layout()->Name(), "Layout1");
    // This has to hold before the next line takes item 0. The viewport's height of 210 is the
    // default paper height, while a model space record starts with no entities.
    ASSERT_EQ(paper->Entities().Count(), 1);
    EXPECT_EQ(std::dynamic_pointer_cast<Entities::Viewport>(paper->Entities().Items()[0])->Height, 210.0);
    EXPECT_EQ(first->Entities().Count(), 0);
}

TEST(LayoutTest, AttachingAddsTheRecord) {
    CadDocument document;
    auto record = std::make_shared<Tables::BlockRecord>("*Paper_Space7");
    auto layout = std::make_shared<Layout>("Sheet");
    layout->SetAssociatedBlock(record);
    document.Layouts()->Add(layout);
    EXPECT_EQ(record->Document(), &document);
    EXPECT_EQ((*document.BlockRecords())["*Paper_Space7"], record);
    // The test fixes the order of numbering: the layout gets its handle first, then the record it
    // brings along.
    EXPECT_GT(record->Handle(), layout->Handle());

    // A record already in the table is not added again.
    auto second = std::make_shared<Layout>("Second");
    second->SetAssociatedBlock(record);
    EXPECT_NO_THROW(document.Layouts()->Add(second));
}

TEST(LayoutTest, CloneHoldsACopyOfTheRecord) {
    CadDocument document;
    const auto paper = document.Layouts()->Dictionary()->GetEntry<Layout>("Layout1");
    const auto copy = CloneTyped(*paper);
    ASSERT_NE(copy->AssociatedBlock(), nullptr);
    EXPECT_NE(copy->AssociatedBlock(), paper->AssociatedBlock());
    EXPECT_EQ(copy->AssociatedBlock()->Name(), "*Paper_Space");
    // The copied record does not point back to the copied layout, so after a clone the link runs
    // one way only.
    EXPECT_EQ(copy->AssociatedBlock()->Layout(), nullptr);
    EXPECT_EQ(copy->TabOrder, 1);
    EXPECT_EQ(copy->Document(), nullptr);
    // The source keeps its link.
    EXPECT_EQ(paper->AssociatedBlock()->Layout(), paper);
}

TEST(LayoutTest, DetachingKeepsAPrivateRecord) {
    CadDocument document;
    auto record = std::make_shared<Tables::BlockRecord>("*Paper_Space3");
    auto layout = std::make_shared<Layout>("Sheet");
    layout->SetAssociatedBlock(record);
    document.Layouts()->Add(layout);
    ASSERT_TRUE(document.Layouts()->Remove("Sheet"));
    EXPECT_EQ(layout->Document(), nullptr);
    // The document keeps the original record, now without a layout, while the layout leaves with a
    // copy of the same name. Later edits to the removed layout therefore cannot reach the
    // document's block.
    EXPECT_EQ(record->Layout(), nullptr);
    EXPECT_EQ(record->Document(), &document);
    ASSERT_NE(layout->AssociatedBlock(), nullptr);
    EXPECT_NE(layout->AssociatedBlock(), record);
    EXPECT_EQ(layout->AssociatedBlock()->Name(), "*Paper_Space3");
    EXPECT_EQ(layout->AssociatedBlock()->Layout(), nullptr);
}

TEST(LayoutTest, PaperViewportResizesTheFirstViewportOnly) {
    auto record = std::make_shared<Tables::BlockRecord>("*Paper_Space9");
    auto first = std::make_shared<Entities::Viewport>();
    auto second = std::make_shared<Entities::Viewport>();
    record->Entities().Add(first);
    record->Entities().Add(second);
    auto layout = std::make_shared<Layout>("Sheet");
    layout->SetAssociatedBlock(record);
    // The size has to be set before the update call, which reads it: the viewport becomes 420 wide
    // and is centred at 420 / 2 = 210 and 297 / 2 = 148.5.
    layout->PaperWidth = 420;
    layout->PaperHeight = 297;
    layout->UpdatePaperViewport();
    EXPECT_EQ(record->Entities().Count(), 2);
    EXPECT_EQ(first->Width, 420.0);
    EXPECT_EQ(first->Center, Vexmath::XYZ(210, 148.5, 0));
    EXPECT_EQ(second->Width, 0.0);

    // The model layout and a layout without a record are left alone.
    auto modelRecord = std::make_shared<Tables::BlockRecord>("*Model_Space");
    // The capitals matter: the model layout must be recognised in another letter case here as
    // well, and its empty record must not gain a viewport.
    auto model = std::make_shared<Layout>("MODEL");
    model->SetAssociatedBlock(modelRecord);
    model->UpdatePaperViewport();
    EXPECT_EQ(modelRecord->Entities().Count(), 0);
    EXPECT_NO_THROW(Layout("Sheet").UpdatePaperViewport());
}

TEST(LayoutCollectionTest, DefaultLayoutsStay) {
    CadDocument document;
    // The names are matched without regard to case, yet the message repeats the caller's spelling.
    // An unknown name such as "Layout2" is no error and just returns false.
    for (const char* name : {"model", "Model", "LAYOUT1"}) {
        EXPECT_RAISES(ArgumentException, document.Layouts()->Remove(name),
                      std::string("The Layout ") + name + " cannot be removed.");
    }
    EXPECT_TRUE(document.Layouts()->ContainsKey("Model"));
    EXPECT_TRUE(document.Layouts()->ContainsKey("Layout1"));
    EXPECT_FALSE(document.Layouts()->Remove("Layout2"));
}

}  // namespace

/*
 * Checks the reading of page setups and layouts. One writer produces the fields both kinds of
 * record share, a layout record adds its own fields behind them, and a plot settings record
 * consists of the shared part alone. Every test runs once for AC1015 and once for AC1018, and the
 * same choice reaches the writers as r2004, so the form of the record and the version of the
 * reader must agree. Expectations branch on it where the two forms differ.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ObjectReaderFixture.h"
#include "ObjectRecordBuilder.h"
#include "draftel/Objects/Layout.h"
#include "draftel/Objects/PlotSettings.h"
#include "draftel/dwg/templates/CadLayoutTemplates.h"

// Page setups and layouts on hand-made object streams of R2000 and R2004: which fields each version
// stores, and that a value the model refuses costs the record only that value.
namespace {

using namespace objectreading;
using Objects::Layout;
using Objects::PlotSettings;

constexpr std::int16_t LayoutClass = 500;
constexpr std::int16_t PlotSettingsClass = 501;

// The two values the refusal test replaces, with defaults the model accepts. The resolution
// reaches the record only in the R2004 form.
struct Settings {
    double denominator = 2.0;
    std::int16_t dpi = 150;
};

// The common object data, then the page setup's fields; the R2004 form adds the shade-plot fields.
void plotSettingsFields(Bits& main, Bits& handles, bool r2004, const Settings& values) {
    main.bl(0);                 // reactors
    if (r2004) main.bit(true);  // no extension dictionary
    handles.h(4, 0x1A);         // owner
    // The older form has no bit for a missing extension dictionary and stores a null handle for
    // it, after the owner.
    if (!r2004) handles.h(3, 0);
    main.tv("Setup A");
    main.tv("none_device");
    main.bs(688);
    // The first margin comes back as Left and the last as Top.
    for (const double margin : {1.5, 2.5, 3.5, 4.5}) main.bd(margin);
    main.bd(297.0);
    main.bd(210.0);
    main.tv("ISO_A4");
    main.bd(7.0);
    main.bd(8.0);
    main.bs(1);  // millimetres
    main.bs(3);  // 270 degrees
    main.bs(5);  // layout information
    for (const double corner : {10.0, 20.0, 30.0, 40.0}) main.bd(corner);
    // This text lies between the window corners and the scale. Written for the wrong version, it
    // would shift the scale and every value in main after it.
    if (!r2004) main.tv("Front");
    main.bd(1.0);
    main.bd(values.denominator);
    main.tv("mono.ctb");
    main.bs(16);
    main.bd(0.5);
    main.bd(12.5);  // paper image origin
    main.bd(-3.0);
    // These fields close the shared part, so in a layout record they stand between the page setup
    // and the layout's name.
    if (r2004) {
        main.bs(2);  // hidden
        main.bs(5);  // custom resolution
        main.bs(values.dpi);
        handles.h(5, 0);  // shade-plot object
    }
}

// The handle 0x51 is fixed inside the record, so callers must add it to the stream and read it
// under that same number.
records::Bytes layoutRecord(bool r2004, const Settings& values = {}) {
    return records::record(LayoutClass, 0x51, [&](Bits& main, Bits& handles) {
        plotSettingsFields(main, handles, r2004, values);
        main.tv("Sheet 1");
        main.bl(2);
        main.bs(3);
        main.point({1, 2, 3});  // UCS origin
        // The limits are raw doubles, unlike the bit-coded values around them.
        main.rd(-20.0);         // limits
        main.rd(-7.5);
        main.rd(277.0);
        main.rd(202.5);
        main.point({4, 5, 6});  // insertion base
        main.point({0, 1, 0});  // x axis
        main.point({-1, 0, 0});
        main.bd(9.0);
        main.bs(1);  // top
        main.point({25, 19, 0});
        main.point({231, 175, 0});
        // Announces one viewport, whose handle 0x88 is the last one written below. The count and
        // the handle must be changed together.
        if (r2004) main.bl(1);
        handles.h(5, 0x50);  // block record
        handles.h(5, 0x84);  // last active viewport
        // The two null references keep their places; without them the viewport's handle would be
        // read in place of the first.
        handles.h(5, 0);
        handles.h(5, 0);
        if (r2004) handles.h(4, 0x88);
    });
}

class LayoutRecords : public ObjectReader, public ::testing::WithParamInterface<ACadVersion> {
protected:
    LayoutRecords() : ObjectReader(GetParam()) {
        addClass(LayoutClass, "LAYOUT", false);
        addClass(PlotSettingsClass, "PLOTSETTINGS", false);
    }
    // Versions after AC1018 would count as the newer form too.
    bool r2004() const { return version >= ACadVersion::AC1018; }
};

TEST_P(LayoutRecords, ReadThePageSetupBeforeTheLayoutsOwnFields) {
    stream.add(0x51, layoutRecord(r2004()));
    read({0x51});
    EXPECT_EQ(notices, std::vector<Notice>{});
    const auto layout = object<Layout>(0x51);
    ASSERT_TRUE(layout);

    EXPECT_EQ(layout->PageName, "Setup A");
    EXPECT_EQ(layout->SystemPrinterName, "none_device");
    EXPECT_EQ(static_cast<int>(layout->Flags), 688);
    EXPECT_EQ(layout->UnprintableMargin.Left, 1.5);
    EXPECT_EQ(layout->UnprintableMargin.Top, 4.5);
    EXPECT_EQ(layout->PaperSize, "ISO_A4");
    EXPECT_EQ(layout->PlotOriginY, 8.0);
    EXPECT_EQ(layout->PaperRotation, Objects::PlotRotation::Degrees270);
    EXPECT_EQ(layout->PlotType, Objects::PlotType::LayoutInformation);
    EXPECT_EQ(layout->WindowUpperLeftY, 40.0);
    EXPECT_EQ(layout->DenominatorScale(), 2.0);
    EXPECT_EQ(layout->StyleSheet, "mono.ctb");
    EXPECT_EQ(layout->ScaledFit, Objects::ScaledType::_16);
    EXPECT_EQ(layout->StandardScale, 0.5);
    // The origin is kept as read and in the two values the DXF record writes.
    EXPECT_EQ(layout->PaperImageOrigin, Vexmath::XY(12.5, -3.0));
    EXPECT_EQ(layout->PaperImageOriginX, 12.5);
    EXPECT_EQ(layout->PaperImageOriginY, -3.0);
    // Only R13 to R2000 store a plot view name; later versions store the shade-plot settings instead.
    if (r2004()) {
        EXPECT_FALSE(layout->PlotViewName.has_value());
        EXPECT_EQ(layout->ShadePlotMode, Objects::ShadePlotMode::Hidden);
        EXPECT_EQ(layout->ShadePlotResolutionMode, Objects::ShadePlotResolutionMode::Custom);
        EXPECT_EQ(layout->ShadePlotDPI(), 150);
    } else {
        EXPECT_EQ(layout->PlotViewName, "Front");
        // The R2000 record holds no resolution, so the model's default of 300 remains.
        EXPECT_EQ(layout->ShadePlotDPI(), 300);
    }

    EXPECT_EQ(layout->Name(), "Sheet 1");
    EXPECT_EQ(layout->TabOrder, 2);
    EXPECT_EQ(static_cast<int>(layout->LayoutFlags), 3);
    EXPECT_EQ(layout->Origin, (Vexmath::XYZ{1, 2, 3}));
    EXPECT_EQ(layout->MaxLimits, (Vexmath::XY{277.0, 202.5}));
    EXPECT_EQ(layout->InsertionBasePoint, (Vexmath::XYZ{4, 5, 6}));
    EXPECT_EQ(layout->YAxis, (Vexmath::XYZ{-1, 0, 0}));
    EXPECT_EQ(layout->Elevation, 9.0);
    EXPECT_EQ(layout->MaxExtents, (Vexmath::XYZ{231, 175, 0}));

    // The handles are checked on the template, where the reader leaves them as numbers; the
    // objects they name are not in this stream.
    std::shared_ptr<Templates::CadLayoutTemplate> cadTemplate;
    ASSERT_TRUE(builder->TryGetObjectTemplate(0x51, cadTemplate));
    EXPECT_EQ(cadTemplate->PaperSpaceBlockHandle, 0x50u);
    EXPECT_EQ(cadTemplate->ActiveViewportHandle, 0x84u);
    // The R2000 form writes no viewport list, so there 0x88 must be absent.
    EXPECT_EQ(cadTemplate->ViewportHandles.Contains(0x88), r2004());
}

// A denominator of 0.0 and a resolution of 50 are both refused. The scale falls back to 1.0 and
// the resolution to 300, while the fields read after them, such as the name, still arrive.
TEST_P(LayoutRecords, ARefusedScaleOrResolutionKeepsItsDefaultAndTheLayout) {
    stream.add(0x51, layoutRecord(r2004(), {0.0, 50}));
    read({0x51});
    const auto layout = object<Layout>(0x51);
    ASSERT_TRUE(layout) << "the layout is kept";
    EXPECT_EQ(layout->Name(), "Sheet 1");
    EXPECT_EQ(layout->DenominatorScale(), 1.0);
    EXPECT_EQ(layout->ShadePlotDPI(), 300);
    std::vector<NotificationType> types;
    for (const auto& notice : notices) types.push_back(notice.type);
    // R2004 gives two warnings, one for each refused value. The R2000 record does not contain the
    // resolution and gives only the one for the scale.
    EXPECT_EQ(types, std::vector<NotificationType>(r2004() ? 2 : 1, NotificationType::Warning));
    // Calling front on an empty vector is undefined, so the test must stop here if there are no
    // notices.
    ASSERT_FALSE(notices.empty());
    // The scale stands before the resolution in the record, so its warning comes first in both
    // versions.
    EXPECT_NE(notices.front().message.find("keeps its default DenominatorScale"), std::string::npos)
        << notices.front();
}

TEST_P(LayoutRecords, APlotSettingsRecordIsAPageSetupOfItsOwn) {
    stream.add(0x60, records::record(PlotSettingsClass, 0x60, [&](Bits& main, Bits& handles) {
                          plotSettingsFields(main, handles, r2004(), {});
                      }));
    read({0x60});
    const auto settings = object<PlotSettings>(0x60);
    ASSERT_TRUE(settings);
    // A layout carries the page setup fields as well, so the cast makes sure that this record did
    // not become one.
    EXPECT_FALSE(std::dynamic_pointer_cast<Layout>(settings));
    EXPECT_EQ(settings->PaperSize, "ISO_A4");
    EXPECT_EQ(settings->StandardScale, 0.5);
    EXPECT_EQ(notices, std::vector<Notice>{});
}

// The names must be unique within the suite. A third version added here would also be called R2004
// unless the lambda learns its name.
INSTANTIATE_TEST_SUITE_P(Versions, LayoutRecords, ::testing::Values(ACadVersion::AC1015, ACadVersion::AC1018),
                         [](const auto& info) { return info.param == ACadVersion::AC1015 ? "R2000" : "R2004"; });

}  // namespace

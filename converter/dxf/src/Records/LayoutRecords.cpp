// LAYOUT and PLOTSETTINGS: a layout is a page setup with its sheet's limits, extents and UCS added.
#include "draftel/Objects/Layout.h"
#include "draftel/Objects/PlotSettings.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/dxf/DxfObjectRecords.h"
#include "draftel/dxf/DxfObjectsSectionWriter.h"

namespace Draftel::IO::DXF::Records {

// Writes a page setup, alone or as the first part of a layout. WriteLayout passes its layout to
// WritePlotSettings, which writes the marker and the paper, margin, plot window and scale groups,
// and then adds a second marker with the sheet's own data on the same stream. The two parts reuse
// group codes, so the marker before a group decides its meaning and the parts must not be mixed.
void WritePlotSettings(DxfObjectsSectionWriter& section, Objects::PlotSettings& settings) {
    IDxfStreamWriter& writer = section.Stream();
    // A layout's page-setup part goes through the page-setup map as well.
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Objects::PlotSettings>();
    writer.Write(100, "AcDbPlotSettings");
    writer.Write(1, settings.PageName, &map);
    writer.Write(2, settings.SystemPrinterName, &map);
    writer.Write(4, settings.PaperSize, &map);
    writer.Write(6, settings.PlotViewName, &map);
    writer.Write(7, settings.StyleSheet, &map);
    // The margins run left, bottom, right, top, so 41 is the bottom and 43 the top.
    writer.Write(40, settings.UnprintableMargin.Left, &map);
    writer.Write(41, settings.UnprintableMargin.Bottom, &map);
    writer.Write(42, settings.UnprintableMargin.Right, &map);
    writer.Write(43, settings.UnprintableMargin.Top, &map);
    writer.Write(44, settings.PaperWidth, &map);
    writer.Write(45, settings.PaperHeight, &map);
    writer.Write(46, settings.PlotOriginX, &map);
    writer.Write(47, settings.PlotOriginY, &map);
    writer.Write(48, settings.WindowLowerLeftX, &map);
    writer.Write(49, settings.WindowLowerLeftY, &map);
    writer.Write(140, settings.WindowUpperLeftX, &map);
    writer.Write(141, settings.WindowUpperLeftY, &map);
    // The scale is written twice: as a numerator and denominator here, and as their quotient in
    // 147. With 1 and 2 the quotient is 0.5.
    writer.Write(142, settings.NumeratorScale(), &map);
    writer.Write(143, settings.DenominatorScale(), &map);
    writer.Write(70, static_cast<std::int16_t>(settings.Flags), &map);
    writer.Write(72, settings.PaperUnits, &map);
    writer.Write(73, settings.PaperRotation, &map);
    writer.Write(74, settings.PlotType, &map);
    writer.Write(75, settings.ScaledFit, &map);
    writer.Write(76, settings.ShadePlotMode, &map);
    writer.Write(77, settings.ShadePlotResolutionMode, &map);
    writer.Write(78, settings.ShadePlotDPI(), &map);
    // Computed as written: a zero denominator gives an infinite or not-a-number value.
    writer.Write(147, settings.PrintScale(), &map);
    writer.Write(148, settings.PaperImageOriginX, &map);
    writer.Write(149, settings.PaperImageOriginY, &map);
}

void WriteLayout(DxfObjectsSectionWriter& section, Objects::Layout& layout) {
    WritePlotSettings(section, layout);
    IDxfStreamWriter& writer = section.Stream();
    // From here on the layout's own map applies. Groups 1, 70 and 76 occur in both parts: 1 was
    // the page name above and is the layout name below. Looking them up in the page-setup map
    // would apply the wrong declarations.
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Objects::Layout>();
    writer.Write(100, "AcDbLayout");
    writer.Write(1, layout.Name(), &map);
    writer.Write(70, static_cast<std::int32_t>(layout.LayoutFlags), &map);
    writer.Write(10, layout.MinLimits, &map);
    writer.Write(11, layout.MaxLimits, &map);
    writer.Write(12, layout.InsertionBasePoint, &map);
    writer.Write(13, layout.Origin, &map);
    writer.Write(14, layout.MinExtents, &map);
    writer.Write(15, layout.MaxExtents, &map);
    writer.Write(16, layout.XAxis, &map);
    writer.Write(17, layout.YAxis, &map);
    writer.Write(146, layout.Elevation, &map);
    // Not orthographic: the stored UCS type is not carried over.
    writer.Write(76, std::int16_t{0}, &map);
    // Links the sheet to the block record that holds its contents; the pointer is passed on
    // without a null test here.
    writer.WriteHandle(330, layout.AssociatedBlock().get(), &map);
}

}  // namespace Draftel::IO::DXF::Records

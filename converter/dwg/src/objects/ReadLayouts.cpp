/*
 * Reads page setups and layouts from DWG object records. A layout carries a complete page setup in
 * front of its own fields, so one routine fills the setup for both kinds of object, and the layout
 * is handed to it as a plot settings object. Values are stored without markers, so every read,
 * kept or not, has to happen in the stored order for the file's version. Handles are taken last in
 * a layout and end up in its template.
 */
#include "RefusedValues.h"
#include "draftel/Objects/Layout.h"
#include "draftel/Objects/PlotSettings.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/CadLayoutTemplates.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;
using namespace Objects;

DwgObjectReader::TemplatePtr DwgObjectReader::readPlotSettings() {
    auto settings = std::make_shared<PlotSettings>();
    auto cadTemplate = NewTemplate<CadPlotSettingsTemplate>(settings);
    readCommonNonEntityData(*cadTemplate);
    readPlotSettings(*settings);
    return cadTemplate;
}

// Called by readPlotSettings above and by readLayout, in both cases after the common object data.
// A read added, dropped or moved here also shifts the layout fields that follow.
void DwgObjectReader::readPlotSettings(PlotSettings& settings) {
    settings.PageName = _textReader->ReadVariableText();
    settings.SystemPrinterName = _textReader->ReadVariableText();
    // Going through the unsigned type keeps a set top bit as 32768; straight from the signed short
    // it would be -32768.
    settings.Flags = static_cast<PlotFlags>(static_cast<std::uint16_t>(_objectReader->ReadBitShort()));
    settings.UnprintableMargin.Left = _objectReader->ReadBitDouble();
    settings.UnprintableMargin.Bottom = _objectReader->ReadBitDouble();
    settings.UnprintableMargin.Right = _objectReader->ReadBitDouble();
    settings.UnprintableMargin.Top = _objectReader->ReadBitDouble();
    settings.PaperWidth = _objectReader->ReadBitDouble();
    settings.PaperHeight = _objectReader->ReadBitDouble();
    settings.PaperSize = _textReader->ReadVariableText();
    settings.PlotOriginX = _objectReader->ReadBitDouble();
    settings.PlotOriginY = _objectReader->ReadBitDouble();
    settings.PaperUnits = static_cast<PlotPaperUnits>(_objectReader->ReadBitShort());
    settings.PaperRotation = static_cast<PlotRotation>(_objectReader->ReadBitShort());
    settings.PlotType = static_cast<Objects::PlotType>(_objectReader->ReadBitShort());
    settings.WindowLowerLeftX = _objectReader->ReadBitDouble();
    settings.WindowLowerLeftY = _objectReader->ReadBitDouble();
    settings.WindowUpperLeftX = _objectReader->ReadBitDouble();
    settings.WindowUpperLeftY = _objectReader->ReadBitDouble();
    // Later versions have no view name at this point, and the scale follows at once.
    if (R13_15Only) settings.PlotViewName = _textReader->ReadVariableText();

    // A scale or resolution the page setup refuses keeps its default: the layout itself is kept.
    const double numerator = _objectReader->ReadBitDouble();
    // The number is already in a local when the setter runs, so a refusal costs this one value and
    // not the position in the stream.
    setOrKeepDefault(_builder, settings, "NumeratorScale", [&] { settings.SetNumeratorScale(numerator); });
    const double denominator = _objectReader->ReadBitDouble();
    setOrKeepDefault(_builder, settings, "DenominatorScale", [&] { settings.SetDenominatorScale(denominator); });
    settings.StyleSheet = _textReader->ReadVariableText();
    settings.ScaledFit = static_cast<ScaledType>(_objectReader->ReadBitShort());
    settings.StandardScale = _objectReader->ReadBitDouble();
    settings.PaperImageOrigin = _objectReader->Read2BitDouble();
    // The model keeps the pair apart from its two coordinates; the DXF record writes the coordinates.
    settings.PaperImageOriginX = settings.PaperImageOrigin.X;
    settings.PaperImageOriginY = settings.PaperImageOrigin.Y;

    if (R2004Plus) {
        settings.ShadePlotMode = static_cast<Objects::ShadePlotMode>(_objectReader->ReadBitShort());
        settings.ShadePlotResolutionMode = static_cast<Objects::ShadePlotResolutionMode>(_objectReader->ReadBitShort());
        const std::int16_t dpi = _objectReader->ReadBitShort();
        setOrKeepDefault(_builder, settings, "ShadePlotDPI", [&] { settings.SetShadePlotDPI(dpi); });
        handleReference();  // the shade-plot object
    }
    // These handles are not kept but must be consumed. In readLayout the paper space block handle
    // comes next, and a skipped read would give it the wrong number. R2004 passes over one handle
    // here, R2007 and later two, older files none.
    if (R2007Plus) handleReference();
}

DwgObjectReader::TemplatePtr DwgObjectReader::readLayout() {
    auto layout = std::make_shared<Layout>();
    auto cadTemplate = NewTemplate<CadLayoutTemplate>(layout);
    readCommonNonEntityData(*cadTemplate);
    readPlotSettings(*layout);

    layout->SetName(_textReader->ReadVariableText());
    layout->TabOrder = _objectReader->ReadBitLong();
    layout->LayoutFlags = static_cast<LayoutFlags>(_objectReader->ReadBitShort());
    layout->Origin = _objectReader->Read3BitDouble();
    // The limits are raw doubles of 64 bits each, unlike the bit doubles around them, which can
    // shrink to two bits. Swapping the two kinds of read would throw off all that follows.
    layout->MinLimits = _objectReader->Read2RawDouble();
    layout->MaxLimits = _objectReader->Read2RawDouble();
    layout->InsertionBasePoint = _objectReader->Read3BitDouble();
    layout->XAxis = _objectReader->Read3BitDouble();
    layout->YAxis = _objectReader->Read3BitDouble();
    layout->Elevation = _objectReader->ReadBitDouble();
    layout->UcsOrthographicType = static_cast<Tables::OrthographicType>(_objectReader->ReadBitShort());
    layout->MinExtents = _objectReader->Read3BitDouble();
    layout->MaxExtents = _objectReader->Read3BitDouble();
    // Stays 0 before R2004, where no count is stored, so the loop at the end then adds nothing.
    std::int32_t viewports = 0;
    if (R2004Plus) {
        viewports = _objectReader->ReadBitLong();
        // The count comes from the data but its items are handles, so it is measured against the
        // handle stream at one byte each: 3 viewports need at least 24 bits.
        checkCount(viewports, 8, *_handlesReader, "layout viewports");
    }

    // Four fixed handles come before the viewport list, in this order. Nothing in a handle tells
    // which field it belongs to.
    cadTemplate->PaperSpaceBlockHandle = handleReference();
    cadTemplate->ActiveViewportHandle = handleReference();
    cadTemplate->BaseUcsHandle = handleReference();
    cadTemplate->NamesUcsHandle = handleReference();
    for (std::int32_t i = 0; i < viewports; ++i) cadTemplate->ViewportHandles.Add(handleReference());
    return cadTemplate;
}

}  // namespace Draftel::IO::DWG

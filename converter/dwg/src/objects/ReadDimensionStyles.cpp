/*
 * Reads one dimension style record. The fields fall into two layouts, one for R13 and R14 and one
 * for later versions, and two lambdas hold the runs of sizes that both share. Plain values go
 * straight into the style, while references to blocks, the text style and line types stay as names
 * or handles in the template. The reads follow the stored order, and version tests inside the
 * later layout decide whether some fields are present, so a read that is moved or left out shifts
 * the ones after it.
 */
#include "draftel/Tables/DimensionStyle.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/CadDimensionStyleTemplate.h"
#include "RefusedValues.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;
using namespace Draftel::Tables;

namespace {

// Shortens the many casts from stored numbers to enumerations. It is a bare static_cast, so the
// number is kept as read and is not matched against the enumeration's names.
template <typename E, typename V>
E as(V value) {
    return static_cast<E>(value);
}

}  // namespace

DwgObjectReader::TemplatePtr DwgObjectReader::readDimStyle() {
    auto style = std::make_shared<DimensionStyle>();
    auto cadTemplate = NewTemplate<CadDimensionStyleTemplate>(style);
    // The common data, the entry name and the xref bit stand ahead of the style's own fields in
    // both layouts, so they are read before the two part.
    readCommonNonEntityData(*cadTemplate);
    readEntryName(*style);
    readXrefDependantBit(*style);
    DimensionStyle& s = *style;
    IDwgStreamReader& r = *_objectReader;

    // The scale factor, arrow size, text height and jog angle go through the style's checked setters:
    // a value they refuse keeps the default with a Warning, and the style is kept.
    // Every version stores this run of sizes in the same order, only at a different place.
    const auto readScaleToMinusTolerance = [&] {
        {
            // The value is read outside the setter call, so the reader has already passed it when
            // the setter refuses it, and the fields that follow are read from the right place
            // either way.
            const double value = r.ReadBitDouble();
            setOrKeepDefault(_builder, s, "ScaleFactor", [&] { s.SetScaleFactor(value); });
        }
        {
            const double value = r.ReadBitDouble();
            setOrKeepDefault(_builder, s, "ArrowSize", [&] { s.SetArrowSize(value); });
        }
        s.ExtensionLineOffset = r.ReadBitDouble();
        s.DimensionLineIncrement = r.ReadBitDouble();
        s.ExtensionLineExtension = r.ReadBitDouble();
        s.Rounding = r.ReadBitDouble();
        s.DimensionLineExtension = r.ReadBitDouble();
        s.PlusTolerance = r.ReadBitDouble();
        s.MinusTolerance = r.ReadBitDouble();
    };
    // So is this run of text and marker sizes.
    const auto readTextHeightToLineGap = [&] {
        {
            const double value = r.ReadBitDouble();
            setOrKeepDefault(_builder, s, "TextHeight", [&] { s.SetTextHeight(value); });
        }
        s.CenterMarkSize = r.ReadBitDouble();
        s.TickSize = r.ReadBitDouble();
        s.AlternateUnitScaleFactor = r.ReadBitDouble();
        s.LinearScaleFactor = r.ReadBitDouble();
        s.TextVerticalPosition = r.ReadBitDouble();
        s.ToleranceScaleFactor = r.ReadBitDouble();
        s.DimensionLineGap = r.ReadBitDouble();
    };
    if (R13_14Only) {
        // In this layout the flags are grouped at the front and many small numbers take a single
        // byte where the later layout uses bit-shorts. The sizes follow after them.
        s.GenerateTolerances = r.ReadBit();
        s.LimitsGeneration = r.ReadBit();
        s.TextInsideHorizontal = r.ReadBit();
        s.TextOutsideHorizontal = r.ReadBit();
        s.SuppressFirstExtensionLine = r.ReadBit();
        s.SuppressSecondExtensionLine = r.ReadBit();
        s.AlternateUnitDimensioning = r.ReadBit();
        s.TextOutsideExtensions = r.ReadBit();
        s.SeparateArrowBlocks = r.ReadBit();
        s.TextInsideExtensions = r.ReadBit();
        s.SuppressOutsideExtensions = r.ReadBit();
        s.AlternateUnitDecimalPlaces = r.ReadByte();
        s.ZeroHandling = as<ZeroHandling>(r.ReadRawChar());
        s.SuppressFirstDimensionLine = r.ReadBit();
        s.SuppressSecondDimensionLine = r.ReadBit();
        s.ToleranceAlignment = as<ToleranceAlignment>(r.ReadRawChar());
        s.TextHorizontalAlignment = as<DimensionTextHorizontalAlignment>(r.ReadByte());
        s.DimensionFit = r.ReadRawChar();
        s.CursorUpdate = r.ReadBit();
        s.ToleranceZeroHandling = as<ZeroHandling>(r.ReadByte());
        s.AlternateUnitZeroHandling = as<ZeroHandling>(r.ReadByte());
        s.AlternateUnitToleranceZeroHandling = as<ZeroHandling>(r.ReadByte());
        s.TextVerticalAlignment = as<DimensionTextVerticalAlignment>(r.ReadByte());
        s.DimensionUnit = r.ReadBitShort();
        s.AngularUnit = as<AngularUnitFormat>(r.ReadBitShort());
        s.DecimalPlaces = r.ReadBitShort();
        s.ToleranceDecimalPlaces = r.ReadBitShort();
        s.AlternateUnitFormat = as<LinearUnitFormat>(r.ReadBitShort());
        s.AlternateUnitToleranceDecimalPlaces = r.ReadBitShort();
        // The two runs stand back to back here; in the later layout flags and other fields lie
        // between them.
        readScaleToMinusTolerance();
        readTextHeightToLineGap();
        s.PostFix = _textReader->ReadVariableText();
        s.AlternateDimensioningSuffix = _textReader->ReadVariableText();
        // The arrow blocks are stored by name here. Later versions give handles instead, read near
        // the end of the method, so a template is filled with one form or the other.
        cadTemplate->DIMBL_Name = _textReader->ReadVariableText();
        cadTemplate->DIMBLK1_Name = _textReader->ReadVariableText();
        cadTemplate->DIMBLK2_Name = _textReader->ReadVariableText();
        s.DimensionLineColor = r.ReadColorByIndex();
        s.ExtensionLineColor = r.ReadColorByIndex();
        s.TextColor = r.ReadColorByIndex();
    } else {
        s.PostFix = _textReader->ReadVariableText();
        s.AlternateDimensioningSuffix = _textReader->ReadVariableText();
        readScaleToMinusTolerance();
        // These fields are present from R2007 on. For an older drawing the style keeps what it was
        // made with, and nothing may be read here, since the flags follow directly.
        if (R2007Plus) {
            s.FixedExtensionLineLength = r.ReadBitDouble();
            const double joggedAngle = r.ReadBitDouble();
            setOrKeepDefault(_builder, s, "JoggedRadiusDimensionTransverseSegmentAngle",
                             [&] { s.SetJoggedRadiusDimensionTransverseSegmentAngle(joggedAngle); });
            s.TextBackgroundFillMode = as<DimensionTextBackgroundFillMode>(r.ReadBitShort());
            s.TextBackgroundColor = _mergedReaders->ReadCmColor();
        }
        s.GenerateTolerances = r.ReadBit();
        s.LimitsGeneration = r.ReadBit();
        s.TextInsideHorizontal = r.ReadBit();
        s.TextOutsideHorizontal = r.ReadBit();
        s.SuppressFirstExtensionLine = r.ReadBit();
        s.SuppressSecondExtensionLine = r.ReadBit();
        s.TextVerticalAlignment = as<DimensionTextVerticalAlignment>(r.ReadBitShort());
        s.ZeroHandling = as<ZeroHandling>(r.ReadBitShort());
        s.AngularZeroHandling = as<AngularZeroHandling>(r.ReadBitShort());
        // A field in the middle of the run: without the version test, this read would take the
        // bits of the text height in an R2000 record.
        if (R2007Plus) s.ArcLengthSymbolPosition = as<ArcLengthSymbolPosition>(r.ReadBitShort());
        readTextHeightToLineGap();
        s.AlternateUnitRounding = r.ReadBitDouble();
        s.AlternateUnitDimensioning = r.ReadBit();
        // A bit-short here, but a byte in the R13 and R14 layout.
        s.AlternateUnitDecimalPlaces = r.ReadBitShort();
        s.TextOutsideExtensions = r.ReadBit();
        s.SeparateArrowBlocks = r.ReadBit();
        s.TextInsideExtensions = r.ReadBit();
        s.SuppressOutsideExtensions = r.ReadBit();
        // The colors go through ReadCmColor here, where the older layout has bare color indexes.
        s.DimensionLineColor = _mergedReaders->ReadCmColor();
        s.ExtensionLineColor = _mergedReaders->ReadCmColor();
        s.TextColor = _mergedReaders->ReadCmColor();
        s.AngularDecimalPlaces = r.ReadBitShort();
        s.DecimalPlaces = r.ReadBitShort();
        s.ToleranceDecimalPlaces = r.ReadBitShort();
        s.AlternateUnitFormat = as<LinearUnitFormat>(r.ReadBitShort());
        s.AlternateUnitToleranceDecimalPlaces = r.ReadBitShort();
        s.AngularUnit = as<AngularUnitFormat>(r.ReadBitShort());
        s.FractionFormat = as<FractionFormat>(r.ReadBitShort());
        s.LinearUnitFormat = as<LinearUnitFormat>(r.ReadBitShort());
        // Stored as a character code: 46 gives a point and 44 a comma.
        s.DecimalSeparator = static_cast<char16_t>(r.ReadBitShort());
        s.TextMovement = as<TextMovement>(r.ReadBitShort());
        s.TextHorizontalAlignment = as<DimensionTextHorizontalAlignment>(r.ReadBitShort());
        s.SuppressFirstDimensionLine = r.ReadBit();
        s.SuppressSecondDimensionLine = r.ReadBit();
        s.ToleranceAlignment = as<ToleranceAlignment>(r.ReadBitShort());
        s.ToleranceZeroHandling = as<ZeroHandling>(r.ReadBitShort());
        s.AlternateUnitZeroHandling = as<ZeroHandling>(r.ReadBitShort());
        s.AlternateUnitToleranceZeroHandling = as<ZeroHandling>(r.ReadBitShort());
        s.CursorUpdate = r.ReadBit();
        // DIMATFIT: the style's fit value, kept as the text-and-arrow fit as well (the DXF name of both).
        s.DimensionFit = r.ReadBitShort();
        // A stored 3 thus ends up both as the number 3 and as the enumeration value 3.
        s.DimensionTextArrowFit = as<TextArrowFitType>(s.DimensionFit);
        if (R2007Plus) s.IsExtensionLineLengthFixed = r.ReadBit();
        if (R2010Plus) {
            s.TextDirection = r.ReadBit() ? TextDirection::RightToLeft : TextDirection::LeftToRight;
            s.AltMzf = r.ReadBitDouble();
            s.AltMzs = _textReader->ReadVariableText();
            s.Mzf = r.ReadBitDouble();
            s.Mzs = _textReader->ReadVariableText();
        }
        s.DimensionLineWeight = as<LineWeightType>(r.ReadBitShort());
        s.ExtensionLineWeight = as<LineWeightType>(r.ReadBitShort());
    }
    // Both layouts end with one more bit, which is read and not kept.
    r.ReadBit();

    // The handles come in one fixed sequence: two for every version, and further ones behind them
    // by version. An R14 drawing gives two, an R2000 drawing six and an R2007 drawing nine.
    cadTemplate->BlockHandle = handleReference();
    cadTemplate->TextStyleHandle = handleReference();
    if (R2000Plus) {
        cadTemplate->DIMLDRBLK = handleReference();
        cadTemplate->DIMBLK = handleReference();
        cadTemplate->DIMBLK1 = handleReference();
        cadTemplate->DIMBLK2 = handleReference();
    }
    if (R2007Plus) {
        cadTemplate->Dimltype = handleReference();
        cadTemplate->Dimltex1 = handleReference();
        cadTemplate->Dimltex2 = handleReference();
    }
    return cadTemplate;
}

}  // namespace Draftel::IO::DWG

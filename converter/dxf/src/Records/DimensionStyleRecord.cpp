/*
 * Turns one dimension style into the group codes and values of its DXF table entry, in a fixed
 * order, and appends them to the section's stream without changing the style. Enumerations go out
 * as their numeric values, switches as 0 or 1 or as stored, colours as an index, and references to
 * other drawing objects as handles. Only the text background and the arc length symbol make the
 * set of groups depend on the style's values; the rest are written for every style.
 */
#include "draftel/dxf/DxfSectionWriterBase.h"
#include "draftel/dxf/DxfTableEntryRecords.h"

namespace Draftel::IO::DXF::TableRecords {

using namespace Draftel::Tables;

namespace {

// Gives a switch the 16-bit integer type, so that Write receives a number, as it does for the
// enumerations around it, and not a bool.
std::int16_t flag(bool value) { return value ? 1 : 0; }

}  // namespace

void WriteDimensionStyle(DxfSectionWriterBase& section, const DimensionStyle& style) {
    IDxfStreamWriter& w = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<DimensionStyle>();
    w.Write(3, style.PostFix, &map);
    w.Write(4, style.AlternateDimensioningSuffix, &map);
    w.Write(40, style.ScaleFactor(), &map);
    w.Write(41, style.ArrowSize(), &map);
    w.Write(42, style.ExtensionLineOffset, &map);
    w.Write(43, style.DimensionLineIncrement, &map);
    w.Write(44, style.ExtensionLineExtension, &map);
    w.Write(45, style.Rounding, &map);
    w.Write(46, style.DimensionLineExtension, &map);
    w.Write(47, style.PlusTolerance, &map);
    w.Write(48, style.MinusTolerance, &map);
    w.Write(49, style.FixedExtensionLineLength, &map);
    w.Write(50, style.JoggedRadiusDimensionTransverseSegmentAngle(), &map);
    // Group 69 appears only when there is a background, but 70 is written on both branches: as the
    // fill colour's index here, as 0 otherwise. A reader can thus tell a fill from no fill by the
    // presence of 69, not by 70.
    if (style.TextBackgroundFillMode != DimensionTextBackgroundFillMode::NoBackground) {
        w.Write(69, static_cast<std::int16_t>(style.TextBackgroundFillMode), &map);
        w.Write(70, style.TextBackgroundColor.NearestIndex(), &map);
    } else {
        w.Write(70, std::int32_t{0}, &map);
    }
    // AboveDimensionText is the one position that is not written, so an entry without group 90
    // stands for it. A new default would have to change this test.
    if (style.ArcLengthSymbolPosition != ArcLengthSymbolPosition::AboveDimensionText) {
        w.Write(90, static_cast<std::int32_t>(style.ArcLengthSymbolPosition));
    }
    w.Write(140, style.TextHeight());
    w.Write(141, style.CenterMarkSize);
    w.Write(142, style.TickSize);
    w.Write(143, style.AlternateUnitScaleFactor);
    w.Write(144, style.LinearScaleFactor);
    w.Write(145, style.TextVerticalPosition);
    w.Write(146, style.ToleranceScaleFactor);
    w.Write(147, style.DimensionLineGap);
    w.Write(148, style.AlternateUnitRounding);
    w.Write(71, flag(style.GenerateTolerances));
    w.Write(72, flag(style.LimitsGeneration));
    w.Write(73, flag(style.TextInsideHorizontal));
    w.Write(74, flag(style.TextOutsideHorizontal));
    w.Write(75, flag(style.SuppressFirstExtensionLine));
    w.Write(76, flag(style.SuppressSecondExtensionLine));
    w.Write(77, static_cast<std::int16_t>(style.TextVerticalAlignment));
    w.Write(78, static_cast<std::int16_t>(style.ZeroHandling));
    w.Write(79, static_cast<std::int16_t>(style.AngularZeroHandling));
    w.Write(170, flag(style.AlternateUnitDimensioning));
    w.Write(171, style.AlternateUnitDecimalPlaces);
    w.Write(172, flag(style.TextOutsideExtensions));
    w.Write(173, flag(style.SeparateArrowBlocks));
    w.Write(174, flag(style.TextInsideExtensions));
    w.Write(175, flag(style.SuppressOutsideExtensions));
    // Only the index from NearestIndex() reaches the entry, as with the fill colour above.
    w.Write(176, style.DimensionLineColor.NearestIndex(), &map);
    w.Write(177, style.ExtensionLineColor.NearestIndex(), &map);
    w.Write(178, style.TextColor.NearestIndex(), &map);
    w.Write(179, style.AngularDecimalPlaces);
    w.Write(271, style.DecimalPlaces);
    w.Write(272, style.ToleranceDecimalPlaces);
    w.Write(273, static_cast<std::int16_t>(style.AlternateUnitFormat));
    w.Write(274, style.AlternateUnitToleranceDecimalPlaces);
    w.Write(275, static_cast<std::int16_t>(style.AngularUnit));
    w.Write(276, static_cast<std::int16_t>(style.FractionFormat));
    w.Write(277, static_cast<std::int16_t>(style.LinearUnitFormat));
    // The cast makes the separator go out as a number and not as text. It is widened to 32 bits,
    // unlike the enumerations beside it.
    w.Write(278, static_cast<std::int32_t>(style.DecimalSeparator));
    w.Write(279, static_cast<std::int16_t>(style.TextMovement));
    w.Write(280, static_cast<std::int16_t>(style.TextHorizontalAlignment));
    // These two go out in their stored type, without flag(), as does 290 below.
    w.Write(281, style.SuppressFirstDimensionLine);
    w.Write(282, style.SuppressSecondDimensionLine);
    w.Write(283, static_cast<std::int16_t>(style.ToleranceAlignment));
    w.Write(284, static_cast<std::int16_t>(style.ToleranceZeroHandling));
    w.Write(285, static_cast<std::int16_t>(style.AlternateUnitZeroHandling));
    w.Write(286, static_cast<std::int16_t>(style.AlternateUnitToleranceZeroHandling));
    w.Write(287, style.DimensionFit);
    w.Write(288, style.CursorUpdate);
    w.Write(289, static_cast<std::int16_t>(style.DimensionTextArrowFit));
    w.Write(290, style.IsExtensionLineLengthFixed);
    w.WriteHandle(340, style.Style(), &map);
    w.WriteHandle(341, style.LeaderArrow(), &map);
    w.WriteHandle(342, style.ArrowBlock(), &map);
    w.WriteHandle(343, style.DimArrow1(), &map);
    w.WriteHandle(344, style.DimArrow2(), &map);
    w.WriteHandle(345, style.LineType(), &map);
    w.WriteHandle(346, style.LineTypeExt1(), &map);
    w.WriteHandle(347, style.LineTypeExt2(), &map);
    w.Write(371, style.DimensionLineWeight);
    w.Write(372, style.ExtensionLineWeight);
}

}  // namespace Draftel::IO::DXF::TableRecords

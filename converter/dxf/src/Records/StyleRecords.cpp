// MLINESTYLE and MLEADERSTYLE, the style objects every drawing carries in its named dictionaries.
#include "Int16Counts.h"
#include "draftel/Objects/MLineStyle.h"
#include "draftel/Objects/MultiLeaderStyle.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/LineType.h"
#include "draftel/Tables/TextStyle.h"
#include "draftel/dxf/DxfObjectRecords.h"
#include "draftel/dxf/DxfObjectsSectionWriter.h"

namespace Draftel::IO::DXF::Records {

void WriteMLineStyle(DxfObjectsSectionWriter& section, Objects::MLineStyle& style) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Objects::MLineStyle>();
    writer.Write(100, "AcDbMlineStyle");
    writer.Write(2, style.Name(), &map);
    writer.Write(70, static_cast<std::int16_t>(style.Flags), &map);
    writer.Write(3, style.Description, &map);
    // Group 62 holds a palette index, so a true colour fill is replaced by its nearest index.
    writer.Write(62, style.FillColor.NearestIndex(), &map);
    writer.Write(51, style.StartAngle, &map);
    writer.Write(52, style.EndAngle, &map);
    const auto& elements = style.Elements();
    const std::size_t written = Int16ItemCount(section, elements.size(), "Multiline style " + style.Name());
    // The count must precede the elements and equal the number of loop passes, since readers use
    // it to size the list.
    writer.Write(71, static_cast<std::int16_t>(written), &map);
    // Each element is a run of three groups, 49, 62 and 6, written without exception so that the
    // runs stay in step.
    for (std::size_t i = 0; i < written; ++i) {
        const auto& element = elements[i];
        writer.Write(49, element->Offset, &map);
        // An element's true colour has no index form here: -1.
        writer.Write(62, element->Color.Index(), &map);
        // An element without a line type keeps its place with an empty name rather than losing the
        // group its readers count on.
        const auto& lineType = element->LineType();
        writer.Write(6, lineType ? lineType->Name() : std::string(), &map);
    }
}

void WriteMultiLeaderStyle(DxfObjectsSectionWriter& section, Objects::MultiLeaderStyle& style) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Objects::MultiLeaderStyle>();
    writer.Write(100, "AcDbMLeaderStyle");
    writer.Write(179, std::int32_t{2});
    writer.Write(170, style.ContentType, &map);
    writer.Write(171, style.MultiLeaderDrawOrder, &map);
    writer.Write(172, style.LeaderDrawOrder, &map);
    writer.Write(90, style.MaxLeaderSegmentsPoints, &map);
    writer.Write(40, style.FirstSegmentAngleConstraint, &map);
    writer.Write(41, style.SecondSegmentAngleConstraint, &map);
    writer.Write(173, style.PathType, &map);
    // Codes 90 to 99 hold 32-bit integers in DXF, so the leader colour goes through WriteCmColor
    // instead of the palette index that WriteMLineStyle puts under 62. The text and block colours
    // follow the same way under 93 and 94.
    writer.WriteCmColor(91, style.LineColor, &map);
    // Line type, arrowhead, text style and content block are referred to by handle, in 340 to 343,
    // whereas WriteMLineStyle names its line types.
    writer.WriteHandle(340, style.LeaderLineType().get(), &map);
    writer.Write(92, static_cast<std::int16_t>(style.LeaderLineWeight), &map);
    writer.Write(290, style.EnableLanding, &map);
    // The gap, and the landing distance below, are written even when their switches are off, so
    // the values are not lost while unused.
    writer.Write(42, style.LandingGap, &map);
    writer.Write(291, style.EnableDogleg, &map);
    writer.Write(43, style.LandingDistance, &map);
    writer.Write(3, style.Description, &map);
    writer.WriteHandle(341, style.Arrowhead().get(), &map);
    writer.Write(44, style.ArrowheadSize, &map);
    writer.Write(300, style.DefaultTextContents, &map);
    writer.WriteHandle(342, style.TextStyle().get(), &map);
    writer.Write(174, style.TextLeftAttachment, &map);
    // The right attachment has code 178, away from its left partner 174, because 175 and 176
    // belong to the text angle and alignment.
    writer.Write(178, style.TextRightAttachment, &map);
    writer.Write(175, style.TextAngle, &map);
    writer.Write(176, style.TextAlignment, &map);
    writer.WriteCmColor(93, style.TextColor, &map);
    writer.Write(45, style.TextHeight, &map);
    writer.Write(292, style.TextFrame, &map);
    writer.Write(297, style.TextAlignAlwaysLeft, &map);
    writer.Write(46, style.AlignSpace, &map);
    writer.WriteHandle(343, style.BlockContent().get(), &map);
    writer.WriteCmColor(94, style.BlockContentColor, &map);
    // The scale is split over three unrelated codes instead of being sent as one point: (1, 2, 3)
    // gives 47 = 1, 49 = 2 and 140 = 3. Code 48 is not used.
    writer.Write(47, style.BlockContentScale.X, &map);
    writer.Write(49, style.BlockContentScale.Y, &map);
    writer.Write(140, style.BlockContentScale.Z, &map);
    writer.Write(293, style.EnableBlockContentScale, &map);
    writer.Write(141, style.BlockContentRotation, &map);
    writer.Write(294, style.EnableBlockContentRotation, &map);
    writer.Write(177, style.BlockContentConnection, &map);
    writer.Write(142, style.ScaleFactor, &map);
    writer.Write(295, style.OverwritePropertyValue, &map);
    writer.Write(296, style.IsAnnotative, &map);
    writer.Write(143, style.BreakGapSize, &map);
    // The direction decides which attachments apply: left and right (174, 178) for horizontal,
    // bottom and top (272, 273) for vertical. Both pairs are written in either case.
    writer.Write(271, style.TextAttachmentDirection, &map);
    writer.Write(272, style.TextBottomAttachment, &map);
    writer.Write(273, style.TextTopAttachment, &map);
    // No style field stands behind this group; it is a constant and goes out without the class
    // map.
    writer.Write(298, false);
}

}  // namespace Draftel::IO::DXF::Records

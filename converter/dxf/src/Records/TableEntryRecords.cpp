/*
 * Writes the values particular to each kind of symbol table entry, from block records and layers
 * to viewports. Each function takes the stream from the section and the class map of its entry
 * type, then sends the values in a fixed order; the entries are read only and nothing is kept
 * between calls. None of them writes the entry's name or a subclass marker, so those have to come
 * from the caller. Line types need the most work, since their count and total length must be known
 * before the segments go out.
 */
#include <cmath>

#include "Int16Counts.h"
#include "draftel/Objects/Layout.h"
#include "draftel/dxf/DxfSectionWriterBase.h"
#include "draftel/dxf/DxfTableEntryRecords.h"
#include "draftel/math/MathHelper.h"
#include "draftel/util/Flags.h"

namespace Draftel::IO::DXF::TableRecords {

using namespace Draftel::Tables;

void WriteBlockRecord(DxfSectionWriterBase& section, const BlockRecord& record) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<BlockRecord>();
    // Blocks without a layout, such as ordinary inserted ones, leave the group out instead of
    // writing a null handle.
    if (const auto layout = record.Layout()) writer.Write(340, layout->Handle(), &map);
    writer.Write(70, static_cast<std::int16_t>(record.Units), &map);
    writer.Write(280, record.IsExplodable, &map);
    writer.Write(281, record.CanScale, &map);
}

void WriteLayer(DxfSectionWriterBase& section, const Layer& layer) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Layer>();
    const Color color = layer.Color();
    // The nearest index is needed because the sign is used below: Index() gives -1 for a true
    // colour, which would read as colour 1 on a layer that is off.
    std::int16_t index = color.NearestIndex();
    // DXF has the sign of the colour say whether the layer is on: a layer with colour 3 writes 62
    // = -3 when it is off.
    if (!layer.IsOn) index = static_cast<std::int16_t>(-index);
    writer.Write(62, index, &map);
    // The true colour is added to the index, not put in its place, so readers that ignore 420
    // still get the nearest palette colour.
    if (color.IsTrueColor()) writer.WriteTrueColor(420, color, &map);
    // There is no null test here, so a layer must have a line type before it is written.
    writer.Write(6, layer.LineType()->Name(), &map);
    writer.Write(290, layer.PlotFlag(), &map);
    writer.Write(370, layer.LineWeight, &map);
    // This is the plot style handle; 0 is the null handle and refers to nothing.
    writer.Write(390, std::uint64_t{0}, &map);
}

void WriteLineType(DxfSectionWriterBase& section, const LineType& lineType) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<LineType>();
    writer.Write(3, lineType.Description, &map);
    writer.Write(72, static_cast<std::int32_t>(lineType.Alignment), &map);
    const auto& segments = lineType.Segments();
    const std::size_t written = Records::Int16ItemCount(section, segments.size(), "Line type " + lineType.Name());
    writer.Write(73, static_cast<std::int16_t>(written), &map);
    // The pattern is as long as the segments that are written.
    double patternLength = 0;
    // Dashes have positive and gaps negative lengths, so absolute values are summed: 0.5, -0.25, 0
    // and -0.25 give 1.0, where a plain sum would give 0.
    for (std::size_t i = 0; i < written; ++i) patternLength += std::fabs(segments[i]->Length);
    writer.Write(40, patternLength);

    for (std::size_t i = 0; i < written; ++i) {
        const auto& segment = segments[i];
        writer.Write(49, segment->Length);
        const auto flags = static_cast<std::int16_t>(segment->Flags);
        writer.Write(74, flags);
        // Group 75 is the shape number for a shape and 0 for text; a plain dash has no such group.
        if (Vexutil::Extensions::HasFlag(segment->Flags, LineTypeShapeFlags::Shape)) writer.Write(75, segment->ShapeNumber);
        if (Vexutil::Extensions::HasFlag(segment->Flags, LineTypeShapeFlags::Text)) writer.Write(75, std::int16_t{0});
        // A plain dash, gap or dot ends here with 49 and 74 = 0. The groups below describe an
        // embedded shape or text, and their handle is 0 if the segment has no style.
        if (flags == 0) continue;
        writer.Write(340, segment->Style() ? segment->Style()->Handle() : std::uint64_t{0});
        writer.Write(46, segment->Scale);
        // DXF angles are in degrees. This call passes no class map, so the conversion is done
        // here: a rotation of pi/2 becomes 90.
        writer.Write(50, Vexmath::MathHelper::RadiansToDegrees(segment->Rotation));
        writer.Write(44, segment->Offset.X);
        writer.Write(45, segment->Offset.Y);
        if (!segment->Text.empty()) writer.Write(9, segment->Text);
    }
}

void WriteTextStyle(DxfSectionWriterBase& section, const TextStyle& style) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<TextStyle>();
    if (!style.Filename.empty()) writer.Write(3, style.Filename, &map);
    // A missing and an empty big font name are treated alike, and neither writes a group.
    if (style.BigFontFilename && !style.BigFontFilename->empty()) writer.Write(4, *style.BigFontFilename);
    writer.Write(40, style.Height, &map);
    writer.Write(41, style.Width, &map);
    writer.Write(42, style.LastHeight, &map);
    writer.Write(50, style.ObliqueAngle, &map);
    writer.Write(71, static_cast<std::int16_t>(style.MirrorFlag), &map);
}

void WriteView(DxfSectionWriterBase& section, const View& view) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<View>();
    writer.Write(40, view.Height, &map);
    writer.Write(41, view.Width, &map);
    writer.Write(42, view.LensLength, &map);
    writer.Write(43, view.FrontClipping, &map);
    writer.Write(44, view.BackClipping, &map);
    writer.Write(10, view.Center, &map);
    writer.Write(11, view.Direction, &map);
    writer.Write(12, view.Target, &map);
    writer.Write(50, view.Angle, &map);
    writer.Write(71, static_cast<std::int16_t>(view.ViewMode));
    writer.Write(72, view.IsUcsAssociated, &map);
    writer.Write(79, static_cast<std::int16_t>(view.UcsOrthographicType));
    writer.Write(281, static_cast<std::int16_t>(view.RenderMode));
    writer.Write(110, view.UcsOrigin);
    writer.Write(111, view.UcsXAxis);
    writer.Write(112, view.UcsYAxis);
    writer.Write(146, view.UcsElevation);
}

void WriteUcs(DxfSectionWriterBase& section, const UCS& ucs) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<UCS>();
    writer.Write(10, ucs.Origin, &map);
    writer.Write(11, ucs.XAxis, &map);
    writer.Write(12, ucs.YAxis, &map);
    // The orthographic type is under 71 here and the view type under 79, whereas WriteView puts
    // its orthographic type under 79; the codes cannot be carried over from one to the other.
    writer.Write(71, static_cast<std::int16_t>(ucs.OrthographicType), &map);
    writer.Write(79, static_cast<std::int16_t>(ucs.OrthographicViewType), &map);
    writer.Write(146, ucs.Elevation, &map);
}

void WriteVPort(DxfSectionWriterBase& section, const VPort& vport) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<VPort>();
    writer.Write(10, vport.BottomLeft, &map);
    writer.Write(11, vport.TopRight, &map);
    writer.Write(12, vport.Center, &map);
    writer.Write(13, vport.SnapBasePoint, &map);
    writer.Write(14, vport.SnapSpacing, &map);
    writer.Write(15, vport.GridSpacing, &map);
    writer.Write(16, vport.Direction, &map);
    writer.Write(17, vport.Target, &map);
    // The width is not written as such: readers get it from this height and the ratio in 41, so a
    // height of 10 with a ratio of 1.5 means a width of 15.
    writer.Write(40, vport.ViewHeight);
    // A view height of 0 leaves the ratio without a number; the neutral ratio stands in for it.
    writer.Write(41, std::isfinite(vport.AspectRatio) ? vport.AspectRatio : 1.0);
    writer.Write(75, vport.SnapOn);
    writer.Write(76, vport.ShowGrid);
}

}  // namespace Draftel::IO::DXF::TableRecords

// LEADER and MULTILEADER; a multileader carries its annotation context inline, in bracketed blocks.
#include <cstdint>

#include "draftel/Entities/Leader.h"
#include "draftel/Entities/MultiLeader.h"
#include "draftel/Tables/DimensionStyle.h"
#include "draftel/dxf/DxfEntityRecords.h"
#include "draftel/dxf/DxfSectionWriterBase.h"

namespace Draftel::IO::DXF::Records {

namespace {

using LeaderContext = Objects::MultiLeaderObjectContextData;

// Writes the two leader kinds, which share only the small conversion helpers. WriteLeader produces
// a flat record through a class map. WriteMultiLeader writes its annotation context first, as
// nested blocks: the context holds leader roots, and each root holds its lines. Each block opens
// with a named string and closes with a lone brace under a different group code, so blocks must be
// closed in the reverse of the order they were opened.
std::int16_t leaderShort(bool value) { return static_cast<std::int16_t>(value ? 1 : 0); }

// Narrows an enum to the 16-bit value of a group. The explicit cast also accepts scoped enums,
// which do not convert on their own; the enum's values must fit 16 bits.
template <typename Enum>
std::int16_t leaderEnumShort(Enum value) {
    return static_cast<std::int16_t>(value);
}

void writeLeaderLine(IDxfStreamWriter& writer, const LeaderContext::LeaderLine& line) {
    writer.Write(304, "LEADER_LINE{");
    // No point count is written: the 10 groups simply run until the 91 index, so the points must
    // stay together ahead of it.
    for (const Vexmath::XYZ& point : line.Points) writer.Write(10, point);
    writer.Write(91, line.Index);
    writer.Write(305, "}");
}

void writeLeaderRoot(IDxfStreamWriter& writer, const LeaderContext::LeaderRoot& root) {
    writer.Write(302, "LEADER{");
    // Both flags are fixed at true and do not come from the root, so a root is written the same
    // way whatever its state. The 271 near the end is likewise a constant 0.
    writer.Write(290, true);
    writer.Write(291, true);
    writer.Write(10, root.ConnectionPoint);
    writer.Write(11, root.Direction);
    writer.Write(90, root.LeaderIndex);
    writer.Write(40, root.LandingDistance);
    // The lines are nested inside the root's block, so they must all be out before the closing
    // brace. A root without lines still gives a complete block.
    for (const auto& line : root.Lines) writeLeaderLine(writer, *line);
    writer.Write(271, std::int16_t{0});
    writer.Write(303, "}");
}

// Writes the text and the block settings alike, whatever the two content flags say; 290 and 296
// tell a reader which content is in use. The roots come near the end, still inside the context's
// braces.
void writeMultiLeaderAnnotContext(IDxfStreamWriter& writer, const LeaderContext& context) {
    writer.Write(300, "CONTEXT_DATA{");
    writer.Write(40, context.ScaleFactor);
    writer.Write(10, context.ContentBasePoint);
    writer.Write(41, context.TextHeight);
    writer.Write(140, context.ArrowheadSize);
    writer.Write(145, context.LandingGap);
    writer.Write(174, leaderEnumShort(context.TextLeftAttachment));
    writer.Write(175, leaderEnumShort(context.TextRightAttachment));
    writer.Write(176, leaderEnumShort(context.TextAlignment));
    writer.Write(177, leaderEnumShort(context.BlockContentConnection));
    writer.Write(290, context.HasTextContents);
    // The label is left out when absent, while an empty one is still written. Code 304 also opens
    // a leader line, but only inside a root's block, so the nesting keeps the two apart.
    if (context.TextLabel) writer.Write(304, *context.TextLabel);
    writer.Write(11, context.TextNormal);
    writer.WriteHandle(340, context.TextStyle().get());
    writer.Write(12, context.TextLocation);
    writer.Write(13, context.Direction);
    writer.Write(42, context.TextRotation);
    writer.Write(43, context.BoundaryWidth);
    writer.Write(44, context.BoundaryHeight);
    writer.Write(45, context.LineSpacingFactor);
    writer.Write(170, leaderEnumShort(context.LineSpacing));
    writer.WriteCmColor(90, context.TextColor);
    writer.Write(171, leaderEnumShort(context.TextAttachmentPoint));
    writer.Write(172, leaderEnumShort(context.FlowDirection));
    writer.WriteCmColor(91, context.BackgroundFillColor);
    writer.Write(141, context.BackgroundScaleFactor);
    writer.Write(92, context.BackgroundTransparency);
    writer.Write(291, context.BackgroundFillEnabled);
    writer.Write(292, context.BackgroundMaskFillOn);
    writer.Write(173, context.ColumnType);
    writer.Write(293, context.TextHeightAutomatic);
    writer.Write(142, context.ColumnWidth);
    writer.Write(143, context.ColumnGutter);
    writer.Write(294, context.ColumnFlowReversed);
    writer.Write(295, context.WordBreak);
    writer.Write(296, context.HasContentsBlock);
    writer.Write(110, context.BasePoint);
    writer.Write(111, context.BaseDirection);
    writer.Write(112, context.BaseVertical);
    writer.Write(297, context.NormalReversed);
    // Roots are written in stored order with no count; their braces mark where each begins and
    // ends. The two attachment groups after them belong to the context again.
    for (const auto& root : context.LeaderRoots) writeLeaderRoot(writer, *root);
    writer.Write(272, leaderEnumShort(context.TextBottomAttachment));
    writer.Write(273, leaderEnumShort(context.TextTopAttachment));
    writer.Write(301, "}");
}

}  // namespace

void WriteLeader(DxfSectionWriterBase& section, Entities::Leader& leader) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Entities::Leader>();
    writer.Write(100, "AcDbLeader");
    writer.WriteName(3, leader.Style().get(), &map);
    writer.Write(71, leaderShort(leader.ArrowHeadEnabled), &map);
    writer.Write(72, leaderEnumShort(leader.PathType), &map);
    writer.Write(73, leaderEnumShort(leader.CreationType), &map);
    // The direction is reduced to a flag: Same gives 1, and any other value gives 0.
    writer.Write(74, leaderShort(leader.HookLineDirection == Entities::HookLineDirection::Same), &map);
    writer.Write(75, leaderShort(leader.HasHookline()), &map);
    writer.Write(40, leader.TextHeight, &map);
    writer.Write(41, leader.TextWidth, &map);
    // The vertex count comes just before the vertices, and both are taken from the same list.
    writer.Write(76, static_cast<std::int16_t>(leader.Vertices.size()), &map);
    for (const Vexmath::XYZ& vertex : leader.Vertices) writer.Write(10, vertex, &map);
    // The link to the text, frame or reference the leader points at is kept only when that entity is
    // written too: a link to a record that is not in the file would dangle.
    if (const auto annotation = leader.AssociatedAnnotation.lock();
        annotation && annotation->Document() == &section.Document() && section.isEntitySupported(*annotation)) {
        // Reached only when the weak reference still locks, and the locked pointer keeps the
        // entity alive during the write. The document test matters because handles are unique only
        // within one document: a foreign one could match an unrelated object here.
        writer.WriteHandle(340, annotation.get(), &map);
    }
    writer.Write(210, leader.Normal, &map);
    writer.Write(211, leader.HorizontalDirection, &map);
    writer.Write(212, leader.BlockOffset, &map);
    writer.Write(213, leader.AnnotationOffset, &map);
}

// Writes the groups without a class map, so none is marked optional and angles such as the block
// rotation get no marking either.
void WriteMultiLeader(DxfSectionWriterBase& section, Entities::MultiLeader& leader) {
    IDxfStreamWriter& writer = section.Stream();
    writer.Write(100, "AcDbMLeader");
    writer.Write(270, std::int16_t{2});
    // The context must exist, as it is dereferenced here. Its braces keep its codes apart from the
    // leader's own: 170 is the line spacing style inside the context and the path type below, and
    // 91 is the background color there, a line's index inside LEADER_LINE, and the line color
    // here.
    writeMultiLeaderAnnotContext(writer, *leader.ContextData());
    writer.WriteHandle(340, leader.Style().get());
    // The override flags keep 32 bits, unlike the enums around them, so that high bits are not cut
    // off.
    writer.Write(90, static_cast<std::int32_t>(leader.PropertyOverrideFlags));
    writer.Write(170, leaderEnumShort(leader.PathType));
    writer.WriteCmColor(91, leader.LineColor);
    writer.WriteHandle(341, leader.LeaderLineType().get());
    writer.Write(171, leaderEnumShort(leader.LeaderLineWeight));
    writer.Write(290, leader.EnableLanding);
    writer.Write(291, leader.EnableDogleg);
    writer.Write(41, leader.LandingDistance);
    writer.Write(42, leader.ArrowheadSize);
    writer.Write(172, leaderEnumShort(leader.ContentType));
    writer.WriteHandle(343, leader.TextStyle().get());
    writer.Write(173, leaderEnumShort(leader.TextLeftAttachment));
    writer.Write(95, leaderEnumShort(leader.TextRightAttachment));
    writer.Write(174, leaderEnumShort(leader.TextAngle));
    writer.Write(175, leaderEnumShort(leader.TextAlignment));
    writer.WriteCmColor(92, leader.TextColor);
    writer.Write(292, leader.TextFrame);
    writer.WriteCmColor(93, leader.BlockContentColor);
    writer.Write(10, leader.BlockContentScale);
    writer.Write(43, leader.BlockContentRotation);
    writer.Write(176, leaderEnumShort(leader.BlockContentConnection));
    writer.Write(293, leader.EnableAnnotationScale);
    writer.Write(294, leader.TextDirectionNegative);
    writer.Write(178, leader.TextAligninIPE);
    writer.Write(179, leaderEnumShort(leader.TextAttachmentPoint));
    writer.Write(45, leader.ScaleFactor);
    writer.Write(271, leaderEnumShort(leader.TextAttachmentDirection));
    writer.Write(272, leaderEnumShort(leader.TextBottomAttachment));
    writer.Write(273, leaderEnumShort(leader.TextTopAttachment));
    // A constant that closes the record; it is not read from the leader.
    writer.Write(295, false);
}

}  // namespace Draftel::IO::DXF::Records

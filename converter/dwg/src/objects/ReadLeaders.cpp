// Leaders, multileaders and the annotation context data of annotative objects.
#include "RefusedValues.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/CadLeaderTemplates.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;

namespace {
// The fewest bits each repeated item of these records takes in the main stream, for refusing
// counts that the rest of the record cannot hold.
constexpr std::int64_t leaderPointBits = 6;          // 3BD
// A bit double shrinks to its two-bit code when it is 0.0 or 1.0, so a point needs at least 3 x 2
// = 6 bits and a pair of points 12.
constexpr std::int64_t leaderPointPairBits = 12;     // two 3BD
// 2 + 12 + 6 + 2 = 22 bits, for a root with no breaks and no lines. The direction field added in
// R2010 is left out because older records lack it.
constexpr std::int64_t leaderRootBits = 22;          // 2 B, 2 3BD, 3 BL, BD
// The point count, the break count and the index, at two bits each: a line may have no points and
// no breaks, and before R2010 nothing else.
constexpr std::int64_t leaderLineBits = 6;           // 3 BL
// The segment index and the pair count, for an entry whose pair list is empty.
constexpr std::int64_t leaderBreakBits = 4;          // 2 BL
constexpr std::int64_t leaderColumnSizeBits = 2;     // BD
constexpr std::int64_t leaderArrowheadBits = 1;      // B (the handle is in the handle stream)
constexpr std::int64_t leaderBlockAttributeBits = 6; // T, BS, BD
}  // namespace

// Reads the fields in stored order and drops those the model has no place for. Even a dropped
// field must be read with its right type, since the next one starts at the very next bit. The two
// handles go to the template.
DwgObjectReader::TemplatePtr DwgObjectReader::readLeader() {
    auto leader = std::make_shared<Entities::Leader>();
    auto cadTemplate = NewTemplate<CadLeaderTemplate>(leader);
    readCommonEntityData(*cadTemplate);

    _objectReader->ReadBit();
    leader->CreationType = static_cast<Entities::LeaderCreationType>(_objectReader->ReadBitShort());
    leader->PathType = static_cast<Entities::LeaderPathType>(_objectReader->ReadBitShort());
    const std::int32_t count = _objectReader->ReadBitLong();
    // Must come before the reserve, so that a damaged count cannot ask for a huge allocation: 100
    // vertices need at least 600 bits in what is left of the record.
    checkCount(count, leaderPointBits, *_objectReader, "leader vertices");
    leader->Vertices.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) leader->Vertices.push_back(_objectReader->Read3BitDouble());
    _objectReader->Read3BitDouble();  // origin
    leader->Normal = _objectReader->Read3BitDouble();
    leader->HorizontalDirection = _objectReader->Read3BitDouble();
    leader->BlockOffset = _objectReader->Read3BitDouble();
    // R13 files (AC1012) do not have this offset; reading it there would swallow the fields after
    // it.
    if (_version >= ACadVersion::AC1014) leader->AnnotationOffset = _objectReader->Read3BitDouble();
    if (R13_14Only) leader->Style()->DimensionLineGap = _objectReader->ReadBitDouble();
    // AC1021 is the R2007 format. From R2010 on the text size is not stored here and the leader
    // keeps its initial values.
    if (_version <= ACadVersion::AC1021) {
        leader->TextHeight = _objectReader->ReadBitDouble();
        leader->TextWidth = _objectReader->ReadBitDouble();
    }
    // A set bit means the same direction, a clear bit the opposite one.
    leader->HookLineDirection =
        _objectReader->ReadBit() ? Entities::HookLineDirection::Same : Entities::HookLineDirection::Opposite;
    leader->ArrowHeadEnabled = _objectReader->ReadBit();
    // Of these eight values only the Dimasz number is kept, and it goes to the template rather
    // than the leader. The others are read to get past them.
    if (R13_14Only) {
        _objectReader->ReadBitShort();  // arrowhead type
        cadTemplate->Dimasz = _objectReader->ReadBitDouble();
        _objectReader->ReadBit();
        _objectReader->ReadBit();
        _objectReader->ReadBitShort();
        _objectReader->ReadBitShort();
        _objectReader->ReadBit();
        _objectReader->ReadBit();
    }
    if (R2000Plus) {
        _objectReader->ReadBitShort();
        _objectReader->ReadBit();
        _objectReader->ReadBit();
    }
    // The annotation handle is stored before the style handle; swapping the two lines would swap
    // the links.
    cadTemplate->AnnotationHandle = handleReference();
    cadTemplate->DIMSTYLEHandle = handleReference();
    return cadTemplate;
}

// First layer of every context object read here. The cast is unchecked, so the template must wrap
// an ObjectContextData or a type derived from it, as the templates made by the two context readers
// below do.
void DwgObjectReader::readObjectContextData(CadTemplate& cadTemplate) {
    readCommonNonEntityData(cadTemplate);
    auto& context = static_cast<Objects::ObjectContextData&>(*cadTemplate.CadObject());
    context.Version = _objectReader->ReadBitShort();
    context.Default = _objectReader->ReadBit();
}

// Adds the scale handle on top of the shared part. It has to run before a context's own fields are
// read, because its data comes first in the record and its handle comes before theirs.
void DwgObjectReader::readAnnotScaleObjectContextData(CadAnnotScaleObjectContextDataTemplate& cadTemplate) {
    readObjectContextData(cadTemplate);
    cadTemplate.ScaleHandle = handleReference();
}

DwgObjectReader::TemplatePtr DwgObjectReader::readBlkRefObjectContextData() {
    auto context = std::make_shared<Objects::BlockReferenceObjectContextData>();
    auto cadTemplate = NewTemplate<CadAnnotScaleObjectContextDataTemplate>(context);
    readAnnotScaleObjectContextData(*cadTemplate);
    context->Rotation = _objectReader->ReadBitDouble();
    context->InsertionPoint = _objectReader->Read3BitDouble();
    // A zero factor is refused by the model; the variant is kept with a factor of 1.
    const double x = _objectReader->ReadBitDouble();
    // Here the three factors are plain bit doubles, without the two-bit selector that block
    // reference entities use. Each is read into a local first, so refusing one does not disturb
    // the next read.
    setOrKeepDefault(_builder, *context, "XScale", [&] { context->SetXScale(x); });
    const double y = _objectReader->ReadBitDouble();
    setOrKeepDefault(_builder, *context, "YScale", [&] { context->SetYScale(y); });
    const double z = _objectReader->ReadBitDouble();
    setOrKeepDefault(_builder, *context, "ZScale", [&] { context->SetZScale(z); });
    return cadTemplate;
}

// Reads a context stored as an object of its own. The body is shared with readMultiLeader, where
// the same data is embedded in the entity without the object header and scale handle read here.
DwgObjectReader::TemplatePtr DwgObjectReader::readMultiLeaderAnnotContext() {
    auto context = std::make_shared<Objects::MultiLeaderObjectContextData>();
    auto cadTemplate = NewTemplate<CadMLeaderAnnotContextTemplate>(context);
    readAnnotScaleObjectContextData(*cadTemplate);
    readMultiLeaderAnnotContext(*context, *cadTemplate);
    return cadTemplate;
}

// Reads the leader lines first, then the shared sizes, then either text or block content or
// neither, and at the end the base plane. Values go to the context and handles to its template.
void DwgObjectReader::readMultiLeaderAnnotContext(Objects::MultiLeaderObjectContextData& context,
                                                  CadMLeaderAnnotContextTemplate& cadTemplate) {
    const std::int32_t roots = _objectReader->ReadBitLong();
    // Only the smallest possible size of a root is tested here; the lists nested in it are checked
    // again when their own counts are read.
    checkCount(roots, leaderRootBits, *_objectReader, "leader roots");
    for (std::int32_t i = 0; i < roots; ++i) context.LeaderRoots.push_back(readLeaderRoot(cadTemplate));

    context.ScaleFactor = _objectReader->ReadBitDouble();
    context.ContentBasePoint = _objectReader->Read3BitDouble();
    context.TextHeight = _objectReader->ReadBitDouble();
    context.ArrowheadSize = _objectReader->ReadBitDouble();
    context.LandingGap = _objectReader->ReadBitDouble();
    context.TextLeftAttachment = static_cast<Entities::TextAttachmentType>(_objectReader->ReadBitShort());
    context.TextRightAttachment = static_cast<Entities::TextAttachmentType>(_objectReader->ReadBitShort());
    context.TextAlignment = static_cast<Entities::TextAlignmentType>(_objectReader->ReadBitShort());
    context.BlockContentConnection = static_cast<Entities::BlockContentConnectionType>(_objectReader->ReadBitShort());

    // The block flag is stored only when the text flag is clear, so a context read here gets text
    // or a block, not both. With text, HasContentsBlock is not touched.
    context.HasTextContents = _objectReader->ReadBit();
    if (context.HasTextContents) {
        context.TextLabel = _textReader->ReadVariableText();
        context.TextNormal = _objectReader->Read3BitDouble();
        // Handles follow one another in the order of these calls over the whole record. From R2010
        // the line type and arrow handles of the leader lines have been taken by now, so the roots
        // must stay ahead of this.
        cadTemplate.TextStyleHandle = handleReference();
        context.TextLocation = _objectReader->Read3BitDouble();
        context.Direction = _objectReader->Read3BitDouble();
        context.TextRotation = _objectReader->ReadBitDouble();
        context.BoundaryWidth = _objectReader->ReadBitDouble();
        context.BoundaryHeight = _objectReader->ReadBitDouble();
        context.LineSpacingFactor = _objectReader->ReadBitDouble();
        context.LineSpacing = static_cast<Objects::LineSpacingStyle>(_objectReader->ReadBitShort());
        // Colours go through the merged reader because one colour can combine numbers with names,
        // and newer formats keep text in a stream of its own.
        context.TextColor = _mergedReaders->ReadCmColor();
        context.TextAttachmentPoint = static_cast<Objects::TextAttachmentPointType>(_objectReader->ReadBitShort());
        context.FlowDirection = static_cast<Objects::FlowDirectionType>(_objectReader->ReadBitShort());
        context.BackgroundFillColor = _mergedReaders->ReadCmColor();
        context.BackgroundScaleFactor = _objectReader->ReadBitDouble();
        context.BackgroundTransparency = _objectReader->ReadBitLong();
        context.BackgroundFillEnabled = _objectReader->ReadBit();
        context.BackgroundMaskFillOn = _objectReader->ReadBit();
        context.ColumnType = _objectReader->ReadBitShort();
        context.TextHeightAutomatic = _objectReader->ReadBit();
        context.ColumnWidth = _objectReader->ReadBitDouble();
        context.ColumnGutter = _objectReader->ReadBitDouble();
        context.ColumnFlowReversed = _objectReader->ReadBit();
        const std::int32_t columns = _objectReader->ReadBitLong();
        // Each size may be as short as two bits, so 50 columns need at least 100 bits.
        checkCount(columns, leaderColumnSizeBits, *_objectReader, "column sizes");
        for (std::int32_t i = 0; i < columns; ++i) context.ColumnSizes.push_back(_objectReader->ReadBitDouble());
        context.WordBreak = _objectReader->ReadBit();
        // The value is not kept, but the base point below starts right after this bit.
        _objectReader->ReadBit();
    } else {
        context.HasContentsBlock = _objectReader->ReadBit();
        if (context.HasContentsBlock) {
            // This takes the place of the text style handle: one handle is read for either kind of
            // content, and none when there is no content.
            cadTemplate.BlockRecordHandle = handleReference();
            context.BlockContentNormal = _objectReader->Read3BitDouble();
            context.BlockContentLocation = _objectReader->Read3BitDouble();
            context.BlockContentScale = _objectReader->Read3BitDouble();
            context.BlockContentRotation = _objectReader->ReadBitDouble();
            context.BlockContentColor = _mergedReaders->ReadCmColor();
            double m[16];
            // The numbers are read into an array first because C++ does not fix the order in which
            // constructor arguments are evaluated. Sixteen reads inside the call could come out in
            // another order and scramble the matrix.
            for (double& value : m) value = _objectReader->ReadBitDouble();
            context.TransformationMatrix = Vexmath::Matrix4(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8],
                                                            m[9], m[10], m[11], m[12], m[13], m[14], m[15]);
        }
    }

    // Stored for any content, so these reads stay outside the branches above.
    context.BasePoint = _objectReader->Read3BitDouble();
    context.BaseDirection = _objectReader->Read3BitDouble();
    context.BaseVertical = _objectReader->Read3BitDouble();
    context.NormalReversed = _objectReader->ReadBit();
    if (R2010Plus) {
        // Top comes before bottom here, while the leader's own pair at the end of readMultiLeader
        // is stored bottom first.
        context.TextTopAttachment = static_cast<Entities::TextAttachmentType>(_objectReader->ReadBitShort());
        context.TextBottomAttachment = static_cast<Entities::TextAttachmentType>(_objectReader->ReadBitShort());
    }
}

// Reads one root with its breaks and all its lines. The template is only passed on, for the
// handles of the lines.
std::shared_ptr<Objects::MultiLeaderObjectContextData::LeaderRoot> DwgObjectReader::readLeaderRoot(
    CadMLeaderAnnotContextTemplate& cadTemplate) {
    auto root = std::make_shared<Objects::MultiLeaderObjectContextData::LeaderRoot>();
    root->ContentValid = _objectReader->ReadBit();
    root->Unknown = _objectReader->ReadBit();
    root->ConnectionPoint = _objectReader->Read3BitDouble();
    root->Direction = _objectReader->Read3BitDouble();
    const std::int32_t pairs = _objectReader->ReadBitLong();
    checkCount(pairs, leaderPointPairBits, *_objectReader, "break point pairs");
    for (std::int32_t i = 0; i < pairs; ++i) {
        // Two named locals fix the reading order; with both reads as arguments of one call, start
        // and end could change places.
        const Vexmath::XYZ start = _objectReader->Read3BitDouble();
        const Vexmath::XYZ end = _objectReader->Read3BitDouble();
        root->BreakStartEndPointsPairs.emplace_back(start, end);
    }
    root->LeaderIndex = _objectReader->ReadBitLong();
    root->LandingDistance = _objectReader->ReadBitDouble();
    const std::int32_t lines = _objectReader->ReadBitLong();
    checkCount(lines, leaderLineBits, *_objectReader, "leader lines");
    // Each call also adds an entry to the template's list, so that list runs through the lines of
    // all roots in reading order.
    for (std::int32_t i = 0; i < lines; ++i) root->Lines.push_back(readLeaderLine(cadTemplate));
    if (R2010Plus) {
        root->TextAttachmentDirection =
            static_cast<Entities::TextAttachmentDirectionType>(_objectReader->ReadBitShort());
    }
    return root;
}

std::shared_ptr<Objects::MultiLeaderObjectContextData::LeaderLine> DwgObjectReader::readLeaderLine(
    CadMLeaderAnnotContextTemplate& cadTemplate) {
    auto line = std::make_shared<Objects::MultiLeaderObjectContextData::LeaderLine>();
    // The entry is made before anything is read and holds the same line object that is returned.
    // Before R2010 its two handles stay empty, which tells an absent handle from one that was read
    // as 0.
    cadTemplate.LeaderLineTemplates.push_back({line, std::nullopt, std::nullopt});
    // An index stays right when the list grows, where a reference into it might not.
    const std::size_t lineTemplate = cadTemplate.LeaderLineTemplates.size() - 1;

    const std::int32_t points = _objectReader->ReadBitLong();
    checkCount(points, leaderPointBits, *_objectReader, "leader line points");
    line->Points.reserve(static_cast<std::size_t>(points));
    for (std::int32_t i = 0; i < points; ++i) line->Points.push_back(_objectReader->Read3BitDouble());
    const std::int32_t breaks = _objectReader->ReadBitLong();
    // An entry needs at least 4 bits; the pairs inside it are checked by readBreakInfo.
    checkCount(breaks, leaderBreakBits, *_objectReader, "leader line breaks");
    for (std::int32_t i = 0; i < breaks; ++i) line->BreakInfoEntries.push_back(readBreakInfo());
    line->Index = _objectReader->ReadBitLong();
    // Up to R2007 a line has no settings of its own, and these fields keep their initial values.
    if (R2010Plus) {
        line->PathType = static_cast<Entities::MultiLeaderPathType>(_objectReader->ReadBitShort());
        line->LineColor = _mergedReaders->ReadCmColor();
        cadTemplate.LeaderLineTemplates[lineTemplate].LineTypeHandle = handleReference();
        // The weight is stored as a long, but its meaning fits in 16 signed bits. Narrowing first
        // keeps negative values whether or not the sign was extended: 65535 and -1 both become -1.
        line->LineWeight = static_cast<LineWeightType>(static_cast<std::int16_t>(_objectReader->ReadBitLong()));
        line->ArrowheadSize = _objectReader->ReadBitDouble();
        cadTemplate.LeaderLineTemplates[lineTemplate].ArrowSymbolHandle = handleReference();
        line->OverrideFlags = static_cast<Objects::LeaderLinePropertOverrideFlags>(_objectReader->ReadBitLong());
    }
    return line;
}

// Reads the breaks of one segment as start and end points. A pair count of 0 gives an entry with
// the segment index and an empty list.
Objects::MultiLeaderObjectContextData::BreakInfo DwgObjectReader::readBreakInfo() {
    Objects::MultiLeaderObjectContextData::BreakInfo info;
    info.SegmentIndex = _objectReader->ReadBitLong();
    const std::int32_t pairs = _objectReader->ReadBitLong();
    checkCount(pairs, leaderPointPairBits, *_objectReader, "break point pairs");
    for (std::int32_t i = 0; i < pairs; ++i) {
        const Vexmath::XYZ start = _objectReader->Read3BitDouble();
        const Vexmath::XYZ end = _objectReader->Read3BitDouble();
        info.StartEndPoints.emplace_back(start, end);
    }
    return info;
}

// Reads the embedded context first, then the leader's own settings, which repeat several of the
// context's fields. The two sets are stored separately and neither is copied over the other.
DwgObjectReader::TemplatePtr DwgObjectReader::readMultiLeader() {
    auto leader = std::make_shared<Entities::MultiLeader>();
    auto cadTemplate = NewTemplate<CadMLeaderTemplate>(leader);
    readCommonEntityData(*cadTemplate);
    if (R2010Plus) _objectReader->ReadBitShort();  // version
    // The context belongs to the leader and its template is nested in the leader's, so its handles
    // stay apart from the leader's own. Both are dereferenced at once and must exist as soon as
    // the leader and its template are built.
    readMultiLeaderAnnotContext(*leader->ContextData(), *cadTemplate->ContextTemplate);

    cadTemplate->LeaderStyleHandle = handleReference();
    leader->PropertyOverrideFlags = static_cast<Entities::MultiLeaderPropertyOverrideFlags>(_objectReader->ReadBitLong());
    leader->PathType = static_cast<Entities::MultiLeaderPathType>(_objectReader->ReadBitShort());
    leader->LineColor = _mergedReaders->ReadCmColor();
    cadTemplate->LeaderLineTypeHandle = handleReference();
    // Narrowed to 16 bits for the same reason as the weight of a single line.
    leader->LeaderLineWeight = static_cast<LineWeightType>(static_cast<std::int16_t>(_objectReader->ReadBitLong()));
    leader->EnableLanding = _objectReader->ReadBit();
    leader->EnableDogleg = _objectReader->ReadBit();
    leader->LandingDistance = _objectReader->ReadBitDouble();
    cadTemplate->ArrowheadHandle = handleReference();
    leader->ArrowheadSize = _objectReader->ReadBitDouble();
    leader->ContentType = static_cast<Entities::LeaderContentType>(_objectReader->ReadBitShort());
    cadTemplate->MTextStyleHandle = handleReference();
    leader->TextLeftAttachment = static_cast<Entities::TextAttachmentType>(_objectReader->ReadBitShort());
    leader->TextRightAttachment = static_cast<Entities::TextAttachmentType>(_objectReader->ReadBitShort());
    leader->TextAngle = static_cast<Entities::TextAngleType>(_objectReader->ReadBitShort());
    leader->TextAlignment = static_cast<Entities::TextAlignmentType>(_objectReader->ReadBitShort());
    leader->TextColor = _mergedReaders->ReadCmColor();
    leader->TextFrame = _objectReader->ReadBit();
    cadTemplate->BlockContentHandle = handleReference();
    leader->BlockContentColor = _mergedReaders->ReadCmColor();
    leader->BlockContentScale = _objectReader->Read3BitDouble();
    leader->BlockContentRotation = _objectReader->ReadBitDouble();
    leader->BlockContentConnection = static_cast<Entities::BlockContentConnectionType>(_objectReader->ReadBitShort());
    leader->EnableAnnotationScale = _objectReader->ReadBit();

    if (R2007Pre) {
        // Where this gate is closed neither the count nor the list is stored, and the block
        // attributes follow directly.
        const std::int32_t arrowheads = _objectReader->ReadBitLong();
        checkCount(arrowheads, leaderArrowheadBits, *_objectReader, "arrowheads");
        for (std::int32_t i = 0; i < arrowheads; ++i) {
            // The flag comes from the main stream and the handle from the handle stream, so only
            // the single bit counts towards the check above.
            const bool isDefault = _objectReader->ReadBit();
            // A handle listed twice keeps its first flag: nothing is taken from the list, so a
            // repeat is no reason to lose the entity.
            cadTemplate->ArrowheadHandles.emplace(handleReference(), isDefault);
        }
    }

    const std::int32_t attributes = _objectReader->ReadBitLong();
    checkCount(attributes, leaderBlockAttributeBits, *_objectReader, "block attributes");
    for (std::int32_t i = 0; i < attributes; ++i) {
        Entities::MultiLeader::BlockAttribute attribute;
        const std::uint64_t definition = handleReference();
        attribute.Text = _textReader->ReadVariableText();
        attribute.Index = _objectReader->ReadBitShort();
        attribute.Width = _objectReader->ReadBitDouble();
        leader->BlockAttributes.push_back(std::move(attribute));
        // The two lists run in parallel: the handle at position i belongs to the attribute at
        // position i. Both must grow in every pass, even if a handle is 0.
        cadTemplate->BlockAttributeHandles.push_back(definition);
    }

    leader->TextDirectionNegative = _objectReader->ReadBit();
    leader->TextAligninIPE = _objectReader->ReadBitShort();
    leader->TextAttachmentPoint = static_cast<Objects::TextAttachmentPointType>(_objectReader->ReadBitShort());
    leader->ScaleFactor = _objectReader->ReadBitDouble();
    if (R2010Plus) {
        leader->TextAttachmentDirection =
            static_cast<Entities::TextAttachmentDirectionType>(_objectReader->ReadBitShort());
        // Bottom comes first here, the reverse of the order in the context.
        leader->TextBottomAttachment = static_cast<Entities::TextAttachmentType>(_objectReader->ReadBitShort());
        leader->TextTopAttachment = static_cast<Entities::TextAttachmentType>(_objectReader->ReadBitShort());
    }
    // The last field of the record, present from R2013; older files leave it as it was.
    if (R2013Plus) leader->ExtendedToText = _objectReader->ReadBit();
    return cadTemplate;
}

}  // namespace Draftel::IO::DWG

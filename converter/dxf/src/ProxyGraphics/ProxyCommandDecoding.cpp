/*
 * Turns the body of one proxy graphics command into a newly allocated geometry record.
 * DecodeCommand picks the reader by type number: short records are read in its switch, longer ones
 * by the helpers above it or by separate mesh, shell and polyline decoders. All of them draw on
 * the same cursor, so the order of the statements is the byte layout, and swapping two reads puts
 * bytes into the wrong fields. When the cursor runs out its exception passes through to the
 * caller, and the partly filled record is released.
 */
#include "ProxyCommandDecoding.h"

#include "draftel/Exceptions.h"

namespace Draftel::IO::ProxyGraphics {

using namespace Draftel::Entities::ProxyGraphics;

namespace {

using GeometryPtr = std::unique_ptr<IProxyGeometry>;

std::vector<Vexmath::XYZ> readPoints(ProxyByteCursor& body) {
    const std::int32_t count = body.ReadInt();
    std::vector<Vexmath::XYZ> points;
    // A zero or negative count means no points, and only the count itself has been consumed.
    if (count <= 0) return points;
    // A point is three doubles, 24 bytes. With 48 bytes left a count of 2 passes, while a corrupt
    // count of a million throws before reserve can ask for the memory.
    body.RequireItems(count, 24);
    points.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) points.push_back(body.ReadPoint());
    return points;
}

// Only the value 1 sets these flags; 2 or -1 reads as false. The clip flags in readPushClip accept
// any nonzero value instead.
bool isOne(std::int32_t value) { return value == 1; }

// Shared by all four text records, which begin with these 72 bytes: start point, normal,
// direction.
template <typename TText>
void readTextPlacement(ProxyByteCursor& body, TText& text) {
    text.StartPoint = body.ReadPoint();
    text.Normal = body.ReadPoint();
    text.TextDirection = body.ReadPoint();
}

// Kept apart from the placement because the text-2 commands store their string between the two
// blocks.
template <typename TText>
void readTextMetrics(ProxyByteCursor& body, TText& text) {
    text.Height = body.ReadDouble();
    text.WidthFactor = body.ReadDouble();
    text.ObliqueAngle = body.ReadDouble();
}

// The style block of the text-2 commands, after their text.
void readText2Style(ProxyByteCursor& body, ProxyTextFields& text, ProxyText2Fields& style) {
    style.TextLength = body.ReadInt();
    // The stored flag has the opposite sense: 0 means raw.
    style.IsRaw = body.ReadInt() == 0;
    // The metrics sit inside the style block here, between the raw flag and the tracking value.
    readTextMetrics(body, text);
    style.TrackingPercentage = body.ReadDouble();
    style.IsBackwards = isOne(body.ReadInt());
    style.IsUpsideDown = isOne(body.ReadInt());
    style.IsVertical = isOne(body.ReadInt());
    style.IsUnderlined = isOne(body.ReadInt());
    style.IsOverlined = isOne(body.ReadInt());
}

// The metrics come before the string, the reverse of readText2. The string is decoded with the
// context's encoding, which the Unicode variants do not need.
GeometryPtr readText(ProxyByteCursor& body, const ProxyDecodingContext& context) {
    auto text = std::make_unique<ProxyText>();
    readTextPlacement(body, *text);
    readTextMetrics(body, *text);
    text->Text = ReadPaddedString(body, context.Encoding);
    return text;
}

GeometryPtr readUnicodeText(ProxyByteCursor& body) {
    auto text = std::make_unique<ProxyUnicodeText>();
    readTextPlacement(body, *text);
    readTextMetrics(body, *text);
    text->Text = ReadPaddedUnicodeString(body);
    return text;
}

GeometryPtr readText2(ProxyByteCursor& body, const ProxyDecodingContext& context) {
    auto text = std::make_unique<ProxyText2>();
    readTextPlacement(body, *text);
    text->Text = ReadPaddedString(body, context.Encoding);
    // The same record is passed twice, once for its common text fields and once for its text-2
    // fields.
    readText2Style(body, *text, *text);
    text->FontFilename = ReadPaddedString(body, context.Encoding);
    text->BigFontFilename = ReadPaddedString(body, context.Encoding);
    return text;
}

// Follows the layout of readText2 up to the style block, but then stores a font descriptor where
// that one has a plain font file name.
GeometryPtr readUnicodeText2(ProxyByteCursor& body) {
    auto text = std::make_unique<ProxyUnicodeText2>();
    readTextPlacement(body, *text);
    text->Text = ReadPaddedUnicodeString(body);
    readText2Style(body, *text, *text);
    TrueTypeFontDescriptor font;
    font.IsBold = isOne(body.ReadInt());
    font.IsItalic = isOne(body.ReadInt());
    // Stored as a full 32-bit integer of which only the low byte is kept, so 0x00000122 becomes
    // 0x22.
    font.Charset = static_cast<std::uint8_t>(body.ReadInt() & 0xFF);
    font.PitchAndFamily = static_cast<std::uint8_t>(body.ReadInt() & 0xFF);
    font.Typeface = ReadPaddedUnicodeString(body);
    font.FontFilename = ReadPaddedUnicodeString(body);
    text->FontDescriptor = std::move(font);
    // Comes after the whole descriptor in the data, so it must be read last.
    text->BigFontFilename = ReadPaddedUnicodeString(body);
    return text;
}

// Only ByColor uses all three components. ByLayer, ByBlock and Foreground ignore them, and a
// method without a case gives a default color.
Draftel::Color colorOfMethod(ProxyColorMethod method, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    switch (method) {
        case ProxyColorMethod::ByLayer: return Draftel::Color::ByLayer;
        case ProxyColorMethod::ByBlock: return Draftel::Color::ByBlock;
        case ProxyColorMethod::ByColor: return Draftel::Color(red, green, blue);
        // The color index travels in the first byte, the one otherwise used for red, so it ranges
        // from 0 to 255.
        case ProxyColorMethod::ByACI: return Draftel::Color(static_cast<std::int16_t>(red));
        // The explicit 16-bit type matches the index form used for ByACI; the foreground is drawn
        // as index 7.
        case ProxyColorMethod::Foreground: return Draftel::Color(std::int16_t{7});
        default: return Draftel::Color();
    }
}

GeometryPtr readSubentTrueColor(ProxyByteCursor& body) {
    auto color = std::make_unique<ProxySubentTrueColor>();
    const std::uint8_t red = body.ReadByte();
    const std::uint8_t green = body.ReadByte();
    const std::uint8_t blue = body.ReadByte();
    // The method is the fourth byte, after the components it explains, so all four are read before
    // the color can be built. The method is stored as well, which keeps it available when the
    // color falls back to the default.
    color->ColorMethod = static_cast<ProxyColorMethod>(body.ReadByte());
    color->Color = colorOfMethod(color->ColorMethod, red, green, blue);
    return color;
}

GeometryPtr readPushClip(ProxyByteCursor& body) {
    auto clip = std::make_unique<ProxyPushClip>();
    clip->Extrusion = body.ReadPoint();
    clip->ClipBoundaryOrigin = body.ReadPoint();
    const std::int32_t count = body.ReadInt();
    // Without a positive count the boundary stays empty, but the matrices and clip fields that
    // follow are still read.
    if (count > 0) {
        // Boundary points are flat, two doubles or 16 bytes each, unlike the 24-byte points in
        // readPoints.
        body.RequireItems(count, 16);
        clip->ClipBoundary.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) clip->ClipBoundary.push_back(body.ReadPlanePoint());
    }
    clip->ClipBoundaryTransformMatrix = body.ReadMatrix();
    clip->InverseBlockTransformMatrix = body.ReadMatrix();
    // Both on flags come before both distances. The distances are present even when their flag is
    // off, so they are read unconditionally to keep the cursor aligned.
    clip->FrontClipOn = body.ReadInt() != 0;
    clip->BackClipOn = body.ReadInt() != 0;
    clip->FrontClip = body.ReadDouble();
    clip->BackClip = body.ReadDouble();
    clip->DrawBoundary = body.ReadInt() != 0;
    return clip;
}

GeometryPtr readSubEntityMapper(ProxyByteCursor& body) {
    auto mapper = std::make_unique<ProxySubEntityMapper>();
    // The three dummy values are kept in the record, and their reads also hold the fields between
    // and after them in place.
    mapper->DummyValue1 = body.ReadInt();
    mapper->DummyValue2 = body.ReadInt();
    mapper->Projection = body.ReadInt();
    mapper->UTiling = body.ReadInt();
    mapper->VTiling = body.ReadInt();
    mapper->AutoTransform = body.ReadInt();
    mapper->DummyValue3 = body.ReadInt();
    return mapper;
}

// For records made of exactly three points. CircularArc3Pt has an extra integer after them, so it
// is read in the switch instead.
template <typename TRecord>
GeometryPtr readThreePoints(ProxyByteCursor& body) {
    auto record = std::make_unique<TRecord>();
    record->Point1 = body.ReadPoint();
    record->Point2 = body.ReadPoint();
    record->Point3 = body.ReadPoint();
    return record;
}

// Serves both push commands, which share one layout but must stay distinct types so that later
// code can tell them apart.
template <typename TRecord>
GeometryPtr readMatrixRecord(ProxyByteCursor& body) {
    auto record = std::make_unique<TRecord>();
    record->TransformationMatrix = body.ReadMatrix();
    return record;
}

// A record whose single field is read by `read`.
template <typename TRecord, typename TRead>
GeometryPtr readSingle(TRead read) {
    auto record = std::make_unique<TRecord>();
    // The callback fills the new record in place. It captures the cursor by reference, which is
    // sound because it runs before this returns.
    read(*record);
    return record;
}

}  // namespace

// The body should start at the command's data, since type has already been read by the caller.
// Bytes left over after the known fields are not checked here. An unlisted type returns null
// without consuming anything, so the caller must test the result.
GeometryPtr DecodeCommand(std::int32_t type, ProxyByteCursor& body, const ProxyDecodingContext& context) {
    switch (static_cast<GraphicsType>(type)) {
        case GraphicsType::Extents: {
            auto extents = std::make_unique<ProxyExtents>();
            extents->Min = body.ReadPoint();
            extents->Max = body.ReadPoint();
            return extents;
        }
        case GraphicsType::Circle: {
            auto circle = std::make_unique<ProxyCircle>();
            circle->Center = body.ReadPoint();
            circle->Radius = body.ReadDouble();
            circle->Normal = body.ReadPoint();
            return circle;
        }
        case GraphicsType::CirclePt3: return readThreePoints<ProxyCirclePt3>(body);
        case GraphicsType::CircularArc: {
            auto arc = std::make_unique<ProxyCircularArc>();
            arc->Center = body.ReadPoint();
            arc->Radius = body.ReadDouble();
            arc->Normal = body.ReadPoint();
            arc->StartVectorDirection = body.ReadPoint();
            arc->SweepAngle = body.ReadDouble();
            // Follows the sweep angle as an integer and is stored without a range check.
            arc->ArcType = body.ReadInt();
            return arc;
        }
        case GraphicsType::CircularArc3Pt: {
            auto arc = std::make_unique<ProxyCircularArc3Pt>();
            arc->Point1 = body.ReadPoint();
            arc->Point2 = body.ReadPoint();
            arc->Point3 = body.ReadPoint();
            arc->ArcType = body.ReadInt();
            return arc;
        }
        case GraphicsType::Polyline:
            return readSingle<ProxyPolyline>([&](ProxyPolyline& r) { r.Points = readPoints(body); });
        case GraphicsType::Polygon:
            return readSingle<ProxyPolygon>([&](ProxyPolygon& r) { r.Points = readPoints(body); });
        case GraphicsType::Mesh: return DecodeMesh(body);
        case GraphicsType::Shell: return DecodeShell(body);
        case GraphicsType::Text: return readText(body, context);
        case GraphicsType::Text2: return readText2(body, context);
        case GraphicsType::XLine: {
            auto line = std::make_unique<ProxyXLine>();
            line->Point1 = body.ReadPoint();
            line->Point2 = body.ReadPoint();
            return line;
        }
        case GraphicsType::Ray: {
            auto ray = std::make_unique<ProxyRay>();
            ray->ConstructionLinePoint = body.ReadPoint();
            ray->Point2 = body.ReadPoint();
            return ray;
        }
        case GraphicsType::SubentColor:
            return readSingle<ProxySubentColor>([&](ProxySubentColor& r) { r.ColorIndex = body.ReadInt(); });
        case GraphicsType::SubentLayer:
            return readSingle<ProxySubentLayer>([&](ProxySubentLayer& r) { r.LayerIndex = body.ReadInt(); });
        case GraphicsType::SubentLineType:
            // The only one of these index records read as unsigned, so large values with the top
            // bit set stay positive.
            return readSingle<ProxySubentLineType>([&](ProxySubentLineType& r) { r.LineTypeIndex = body.ReadUInt(); });
        case GraphicsType::SubentMarker:
            return readSingle<ProxySubentMarker>([&](ProxySubentMarker& r) { r.MarkerIndex = body.ReadInt(); });
        case GraphicsType::SubentFillon:
            return readSingle<ProxySubentFillon>([&](ProxySubentFillon& r) { r.IsOn = isOne(body.ReadInt()); });
        case GraphicsType::SubentTrueColor: return readSubentTrueColor(body);
        case GraphicsType::SubentLineWeight:
            return readSingle<ProxySubentLineWeight>([&](ProxySubentLineWeight& r) {
                // Only the low 16 bits count, and they are then taken as signed: 0xFFFFFFFF and
                // 0x0000FFFF both give -1, which lets negative line weights survive.
                r.LineWeight = static_cast<LineWeightType>(static_cast<std::int16_t>(body.ReadUInt() & 0xFFFF));
            });
        case GraphicsType::SubentLineTypeScale:
            return readSingle<ProxySubentLineTypeScale>(
                [&](ProxySubentLineTypeScale& r) { r.LineTypeScale = body.ReadDouble(); });
        case GraphicsType::SubentThickness:
            return readSingle<ProxySubentThickness>([&](ProxySubentThickness& r) { r.Thickness = body.ReadDouble(); });
        case GraphicsType::SubentPlotStyleName:
            return readSingle<ProxySubentPlotStyleName>([&](ProxySubentPlotStyleName& r) {
                // The type comes first, and the index is read whatever that type is.
                r.Type = static_cast<ProxyPlotStyleType>(body.ReadInt());
                r.PlotStyleIndex = body.ReadInt();
            });
        case GraphicsType::PushClip: return readPushClip(body);
        // The pop commands have no fields, so the body is left untouched and the record's type is
        // the whole message.
        case GraphicsType::PopClip: return std::make_unique<ProxyPopClip>();
        case GraphicsType::PushModelTransform: return readMatrixRecord<ProxyPushModelTransform>(body);
        case GraphicsType::PushModelTransform2: return readMatrixRecord<ProxyPushModelTransform2>(body);
        case GraphicsType::PopModelTransform: return std::make_unique<ProxyPopModelTransform>();
        case GraphicsType::PolylineWithNormal:
            return readSingle<ProxyPolylineWithNormal>([&](ProxyPolylineWithNormal& r) {
                r.Points = readPoints(body);
                // The normal follows the points, so its position depends on their count. With no
                // points it comes directly after the count.
                r.Normal = body.ReadPoint();
            });
        // The only decoder here that takes the version from the context.
        case GraphicsType::LwPolyine: return DecodeLwPolyline(body, context.Version);
        case GraphicsType::SubEntityMaterial:
            return readSingle<ProxySubEntityMaterial>([&](ProxySubEntityMaterial& r) {
                r.MaterialHandle = static_cast<std::uint64_t>(static_cast<std::int64_t>(body.ReadInt()));
                // Consumes a second integer that is not kept, so the cursor ends eight bytes into
                // the body.
                body.ReadInt();
            });
        case GraphicsType::SubEntityMapper: return readSubEntityMapper(body);
        case GraphicsType::UnicodeText: return readUnicodeText(body);
        // Yields an empty marker record, not null, so this type still counts as decoded; its body
        // is not read.
        case GraphicsType::Unknown37: return std::make_unique<ProxyUnknown37>();
        case GraphicsType::UnicodeText2: return readUnicodeText2(body);
        default: return nullptr;
    }
}

}  // namespace Draftel::IO::ProxyGraphics

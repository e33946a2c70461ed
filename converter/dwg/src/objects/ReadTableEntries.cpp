/*
 * Reads four kinds of table entry from a drawing: layers, line types, text styles and application
 * ids. Each method creates the entry and a template around it, reads the common data, the name and
 * the xref bit, then the fields of its own kind, and returns the template. Handles go into the
 * template or are dropped, while plain values go into the entry. The reads are positional, so
 * their order and their version conditions must match the stream exactly, including the reads
 * whose result is not used.
 */
#include "draftel/CadUtils.h"
#include "draftel/Tables/AppId.h"
#include "draftel/Tables/TextStyle.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/readers/LineTypeTexts.h"
#include "draftel/dwg/templates/CadTableEntryTemplates.h"
#include "draftel/io/UnicodeEncodings.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;
using Tables::LayerFlags;

DwgObjectReader::TemplatePtr DwgObjectReader::readLayer() {
    auto layer = std::make_shared<Tables::Layer>();
    auto cadTemplate = NewTemplate<CadLayerTemplate>(layer);
    readCommonNonEntityData(*cadTemplate);
    readEntryName(*layer);
    readXrefDependantBit(*layer);

    // The work starts from the flags that the entry already has and only adds to them, so whatever
    // was set before this point is kept.
    LayerFlags flags = layer->Flags();
    // R13 and R14 store four single bits and neither plot flag nor line weight, so those two keep
    // their initial values on the layer.
    if (R13_14Only) {
        if (_objectReader->ReadBit()) flags = flags | LayerFlags::Frozen;
        layer->IsOn = !_objectReader->ReadBit();
        if (_objectReader->ReadBit()) flags = flags | LayerFlags::FrozenNewViewports;
        if (_objectReader->ReadBit()) flags = flags | LayerFlags::Locked;
    } else {
        // Later versions pack everything into one short. With 0xB1, bit 0x01 freezes the layer,
        // the clear bit 0x02 leaves it on, 0x10 sets the plot flag, and (0xB1 & 0x3E0) >> 5 gives
        // 5 as the line weight index for CadUtils::ToValue.
        const std::int16_t values = _objectReader->ReadBitShort();
        if ((values & 0x01) != 0) flags = flags | LayerFlags::Frozen;
        layer->IsOn = (values & 0x02) == 0;
        if ((values & 0x04) != 0) flags = flags | LayerFlags::FrozenNewViewports;
        if ((values & 0x08) != 0) flags = flags | LayerFlags::Locked;
        layer->SetPlotFlag((values & 0x10) != 0);
        layer->LineWeight = CadUtils::ToValue(static_cast<std::uint8_t>((values & 0x3E0) >> 5));
    }
    layer->SetFlags(flags);

    // A layer takes neither by-block nor by-layer: those read as colour 7.
    Color color = _mergedReaders->ReadCmColor();
    if (color.IsByBlock() || color.IsByLayer()) color = Color(static_cast<std::int16_t>(7));
    layer->SetColor(color);

    // The handles have no labels, only an order, and the versions insert theirs in between. A
    // condition that is wrong for one version would hand the line type handle to another field.
    cadTemplate->LayerControlHandle = handleReference();
    if (R2000Plus) cadTemplate->PlotStyleHandle = handleReference();
    if (R2007Plus) cadTemplate->MaterialHandle = handleReference();
    cadTemplate->LineTypeHandle = handleReference();
    if (R2013Plus) handleReference();
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readLType() {
    auto lineType = std::make_shared<Tables::LineType>();
    auto cadTemplate = NewTemplate<CadLineTypeTemplate>(lineType);
    readCommonNonEntityData(*cadTemplate);
    readEntryName(*lineType);
    readXrefDependantBit(*lineType);
    lineType->Description = _textReader->ReadVariableText();
    cadTemplate->TotalLen = _objectReader->ReadBitDouble();
    lineType->Alignment = static_cast<char16_t>(_objectReader->ReadRawChar());

    // The count is a single byte, so there are at most 255 segments.
    const std::uint8_t segments = _objectReader->ReadByte();
    bool hasText = false;
    for (std::uint8_t i = 0; i < segments; ++i) {
        CadLineTypeTemplate::SegmentTemplate segmentTemplate;
        auto& segment = *segmentTemplate.Segment;
        segment.Length = _objectReader->ReadBitDouble();
        segment.ShapeNumber = _objectReader->ReadBitShort();
        const double x = _objectReader->ReadDouble();
        const double y = _objectReader->ReadDouble();
        segment.Offset = {x, y};
        segment.Scale = _objectReader->ReadBitDouble();
        segment.Rotation = _objectReader->ReadBitDouble();
        segment.Flags = static_cast<Tables::LineTypeShapeFlags>(_objectReader->ReadBitShort());
        // One text segment is enough to set this, and it decides below whether a text area is
        // looked for.
        hasText = hasText || Vexutil::Extensions::HasFlag(segment.Flags, Tables::LineTypeShapeFlags::Text);
        cadTemplate->SegmentTemplates.push_back(std::move(segmentTemplate));
    }

    std::vector<std::uint8_t> area;
    // Before R2007 the area of 256 bytes is present even without any text and must be consumed.
    // From R2007 on it has 512 bytes and exists only if a segment has text.
    if (!R2007Plus) {
        area = _objectReader->ReadBytes(256);
    } else if (hasText) {
        area = _objectReader->ReadBytes(512);
    }
    if (hasText && !area.empty()) {
        // If the reader has no encoding, the texts are decoded as ASCII.
        const Vexutil::Text::EncodingPtr encoding = _reader->Encoding() ? _reader->Encoding()
                                                                   : std::make_shared<const Vexutil::Text::AsciiEncoding>();
        for (auto& segmentTemplate : cadTemplate->SegmentTemplates) {
            auto& segment = *segmentTemplate.Segment;
            if (!Vexutil::Extensions::HasFlag(segment.Flags, Tables::LineTypeShapeFlags::Text)) continue;
            // In a text segment the shape number is the byte offset of its text in the area. The
            // unsigned cast makes -1 into 65535, which then fails the bounds test below.
            const auto offset = static_cast<std::uint16_t>(segment.ShapeNumber);
            if (offset < area.size()) {
                segment.Text = readLineTypeTextString(area, offset, encoding);
            } else {
                // A bad offset costs only this text: it is reported, the text becomes empty and
                // the line type is still read to its end.
                _builder.Notify("Unable to read linetype text segment; offset " + std::to_string(offset) +
                                    " is outside the available buffer (" + std::to_string(area.size()) + " bytes).",
                                NotificationType::Warning);
                segment.Text = "";
            }
            // The number was only an offset here, so it is cleared and cannot pass for a real
            // shape number.
            segment.ShapeNumber = 0;
        }
    }

    cadTemplate->LtypeControlHandle = handleReference();
    // The style handles come after the control handle, one per segment in segment order, with or
    // without text. That is why they need a second loop.
    for (auto& segmentTemplate : cadTemplate->SegmentTemplates) segmentTemplate.StyleHandle = handleReference();
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readTextStyle() {
    auto style = std::make_shared<Tables::TextStyle>();
    auto cadTemplate = NewTemplate<CadTableEntryTemplate<Tables::TextStyle>>(style);
    readCommonNonEntityData(*cadTemplate);
    readEntryName(*style);
    readXrefDependantBit(*style);
    Tables::StyleFlags flags = style->Flags();
    if (_objectReader->ReadBit()) flags = flags | Tables::StyleFlags::IsShape;
    if (_objectReader->ReadBit()) flags = flags | Tables::StyleFlags::VerticalText;
    style->SetFlags(flags);
    style->Height = _objectReader->ReadBitDouble();
    style->Width = _objectReader->ReadBitDouble();
    style->ObliqueAngle = _objectReader->ReadBitDouble();
    style->MirrorFlag = static_cast<Tables::TextMirrorFlag>(_objectReader->ReadByte());
    style->LastHeight = _objectReader->ReadBitDouble();
    style->Filename = _textReader->ReadVariableText();
    style->BigFontFilename = _textReader->ReadVariableText();
    // The entry's last handle is taken from the stream but not kept.
    handleReference();
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readAppId() {
    auto appId = std::make_shared<Tables::AppId>();
    auto cadTemplate = NewTemplate<CadTemplateT<Tables::AppId>>(appId);
    readCommonNonEntityData(*cadTemplate);
    readEntryName(*appId);
    readXrefDependantBit(*appId);
    // The byte and the handle that end the record are consumed and dropped; only the name and the
    // common data are of use.
    _objectReader->ReadByte();
    handleReference();
    return cadTemplate;
}

}  // namespace Draftel::IO::DWG

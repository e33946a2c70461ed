/*
 * Reads single-line text, attributes, attribute definitions and multiline text into model entities
 * wrapped in templates. The methods that return a template create the entity, then pass the
 * template to shared routines that get the entity back through a cast and fill it. Numbers come
 * from the object reader, strings from the text reader, and handles through handleReference, so
 * the order of calls is the record layout itself: a dropped or moved read shifts everything after
 * it. Version flags decide which fields a record has. A multiline attribute embeds a whole
 * multiline text, read by the same routine as a standalone one.
 */
#include "draftel/Entities/AttributeBase.h"
#include "draftel/Entities/MText.h"
#include "draftel/Entities/TextEntity.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/CadTextEntityTemplates.h"
#include "RefusedValues.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;
using Vexmath::XY;
using Vexmath::XYZ;

DwgObjectReader::TemplatePtr DwgObjectReader::readText() {
    auto text = std::make_shared<Entities::TextEntity>();
    auto cadTemplate = NewTemplate<CadTextEntityTemplate>(text);
    readCommonTextData(*cadTemplate);
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readAttribute() {
    auto attribute = std::make_shared<Entities::AttributeEntity>();
    auto cadTemplate = NewTemplate<CadAttributeTemplate>(attribute);
    readCommonTextData(*cadTemplate);
    readCommonAttData(*cadTemplate);
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readAttributeDefinition() {
    auto definition = std::make_shared<Entities::AttributeDefinition>();
    auto cadTemplate = NewTemplate<CadAttributeTemplate>(definition);
    readCommonTextData(*cadTemplate);
    readCommonAttData(*cadTemplate);
    // This is a second version byte, after the one readCommonAttData has already taken for the
    // attribute part, so both reads are needed from R2010 on.
    if (R2010Plus) definition->Version = _objectReader->ReadByte();
    definition->Prompt = _textReader->ReadVariableText();
    return cadTemplate;
}

void DwgObjectReader::readCommonTextData(CadTextEntityTemplate& cadTemplate) {
    // The cast lets plain text, attributes and definitions share this routine. An entity of
    // another kind gives null and is refused before anything is read from the record.
    const auto text = std::dynamic_pointer_cast<Entities::TextEntity>(cadTemplate.CadObject());
    if (!text) throw InvalidOperationException("A text record needs a text entity to read into");
    readCommonEntityData(cadTemplate);

    using Entities::TextHorizontalAlignment;
    using Entities::TextMirrorFlag;
    using Entities::TextVerticalAlignmentType;
    // The vertical alignment of an attribute lands in the attribute's own (the override of the setter).
    if (R13_14Only) {
        // R13 and R14 store all these fields with no flags to leave any out. One elevation, stored
        // ahead of both 2D points, becomes the Z of each.
        const double elevation = _objectReader->ReadBitDouble();
        const XY insert = _objectReader->Read2RawDouble();
        const XY alignment = _objectReader->Read2RawDouble();
        text->InsertPoint = XYZ{insert.X, insert.Y, elevation};
        text->AlignmentPoint = XYZ{alignment.X, alignment.Y, elevation};
        text->Normal = _objectReader->Read3BitDouble();
        text->Thickness = _objectReader->ReadBitDouble();
        text->ObliqueAngle = _objectReader->ReadBitDouble();
        text->Rotation = _objectReader->ReadBitDouble();
        text->Height = _objectReader->ReadBitDouble();
        text->WidthFactor = _objectReader->ReadBitDouble();
        text->Value = _textReader->ReadVariableText();
        text->Mirror = static_cast<TextMirrorFlag>(_objectReader->ReadBitShort());
        text->HorizontalAlignment = static_cast<TextHorizontalAlignment>(_objectReader->ReadBitShort());
        text->SetVerticalAlignment(static_cast<TextVerticalAlignmentType>(_objectReader->ReadBitShort()));
    } else {
        // A set bit means the field is absent: the entity then keeps the value it was built with,
        // and the elevation becomes 0. With flags 0xFD only bit 0x02 is clear, so the alignment
        // point is the one optional field read. The insertion point, normal, thickness, height and
        // text have no bit and are read regardless.
        const std::uint8_t flags = _objectReader->ReadByte();
        const double elevation = (flags & 0x01) == 0 ? _objectReader->ReadDouble() : 0.0;
        const XY insert = _objectReader->Read2RawDouble();
        text->InsertPoint = XYZ{insert.X, insert.Y, elevation};
        if ((flags & 0x02) == 0) {
            // The insertion coordinates are the defaults for the alignment point, so they have to
            // be read first.
            const double x = _objectReader->ReadBitDoubleWithDefault(insert.X);
            const double y = _objectReader->ReadBitDoubleWithDefault(insert.Y);
            text->AlignmentPoint = XYZ{x, y, elevation};
        }
        text->Normal = _objectReader->ReadBitExtrusion();
        text->Thickness = _objectReader->ReadBitThickness();
        if ((flags & 0x04) == 0) text->ObliqueAngle = _objectReader->ReadDouble();
        if ((flags & 0x08) == 0) text->Rotation = _objectReader->ReadDouble();
        text->Height = _objectReader->ReadDouble();
        if ((flags & 0x10) == 0) text->WidthFactor = _objectReader->ReadDouble();
        text->Value = _textReader->ReadVariableText();
        if ((flags & 0x20) == 0) text->Mirror = static_cast<TextMirrorFlag>(_objectReader->ReadBitShort());
        if ((flags & 0x40) == 0) {
            text->HorizontalAlignment = static_cast<TextHorizontalAlignment>(_objectReader->ReadBitShort());
        }
        if ((flags & 0x80) == 0) {
            text->SetVerticalAlignment(static_cast<TextVerticalAlignmentType>(_objectReader->ReadBitShort()));
        }
    }
    // Both layouts end with the style handle. It is only noted on the template; the text's own
    // style is not set here.
    cadTemplate.StyleHandle = handleReference();
}

void DwgObjectReader::readCommonAttData(CadAttributeTemplate& cadTemplate) {
    // Runs after readCommonTextData on the same template and goes on from where that left the
    // readers, so the two calls cannot be swapped.
    const auto attribute = std::dynamic_pointer_cast<Entities::AttributeBase>(cadTemplate.CadObject());
    if (!attribute) throw InvalidOperationException("An attribute record needs an attribute to read into");

    if (R2010Plus) attribute->Version = _objectReader->ReadByte();
    if (R2018Plus) {
        attribute->AttributeType = static_cast<Entities::AttributeType>(_objectReader->ReadByte());
        if (attribute->AttributeType == Entities::AttributeType::MultiLine ||
            attribute->AttributeType == Entities::AttributeType::ConstantMultiLine) {
            // The embedded text gets a template of its own, so the style handle read for it does
            // not overwrite the StyleHandle already read for the attribute.
            auto mtext = std::make_shared<Entities::MText>();
            attribute->MText = mtext;
            auto mtextTemplate = NewTemplate<CadTextEntityTemplate>(mtext);
            cadTemplate.MTextTemplate = mtextTemplate;
            // The embedded text has the entity mode in place of the full common entity data, which
            // is why readMText is then called with false.
            readEntityMode(*mtextTemplate);
            readMText(*mtextTemplate, false);
            // A positive size is followed by that many bytes, a handle and a short. They are not
            // kept but must be consumed to reach the tag; with a size of 0 none of the three is
            // present.
            const std::int16_t annotativeSize = _objectReader->ReadBitShort();
            if (annotativeSize > 0) {
                _objectReader->ReadBytes(annotativeSize);
                handleReference();
                _objectReader->ReadBitShort();
            }
        }
    }
    attribute->Tag = _textReader->ReadVariableText();
    _objectReader->ReadBitShort();  // field length
    attribute->Flags = static_cast<Entities::AttributeFlags>(_objectReader->ReadByte());
    if (R2007Plus) attribute->IsLocked = _objectReader->ReadBit();
}

DwgObjectReader::TemplatePtr DwgObjectReader::readMText() {
    auto mtext = std::make_shared<Entities::MText>();
    auto cadTemplate = NewTemplate<CadTextEntityTemplate>(mtext);
    readMText(*cadTemplate, true);
    return cadTemplate;
}

void DwgObjectReader::readMText(CadTextEntityTemplate& cadTemplate, bool readCommonData) {
    const auto mtext = std::dynamic_pointer_cast<Entities::MText>(cadTemplate.CadObject());
    if (!mtext) throw InvalidOperationException("A multiline text record needs a multiline text to read into");
    // False means the caller has already read what precedes the text's own fields, as
    // readCommonAttData does for an embedded text.
    if (readCommonData) readCommonEntityData(cadTemplate);

    mtext->InsertPoint = _objectReader->Read3BitDouble();
    mtext->Normal = _objectReader->Read3BitDouble();
    mtext->AlignmentPoint = _objectReader->Read3BitDouble();
    mtext->RectangleWidth = _objectReader->ReadBitDouble();
    if (R2007Plus) mtext->RectangleHeight = _objectReader->ReadBitDouble();
    mtext->Height = _objectReader->ReadBitDouble();
    mtext->AttachmentPoint = static_cast<Entities::AttachmentPointType>(_objectReader->ReadBitShort());
    mtext->DrawingDirection = static_cast<Entities::DrawingDirectionType>(_objectReader->ReadBitShort());
    _objectReader->ReadBitDouble();  // extents height
    _objectReader->ReadBitDouble();  // extents width
    mtext->Value = _textReader->ReadVariableText();
    cadTemplate.StyleHandle = handleReference();

    if (R2000Plus) {
        mtext->LineSpacingStyle = static_cast<Entities::LineSpacingStyleType>(_objectReader->ReadBitShort());
        mtext->LineSpacing = _objectReader->ReadBitDouble();
        _objectReader->ReadBit();
    }
    if (R2004Plus) {
        const std::int32_t fill = _objectReader->ReadBitLong();
        // The flags also tell whether scale, colour and transparency follow. A fill of 0x01 brings
        // them in any version from R2004, while 0x10 brings them only from R2018; 0x02 alone
        // brings nothing.
        mtext->BackgroundFillFlags = static_cast<Entities::BackgroundFillFlags>(fill & 0xFF);
        if ((fill & 0x01) != 0 || (R2018Plus && (fill & 0x10) != 0)) {
            mtext->BackgroundScale = _objectReader->ReadBitDouble();
            mtext->BackgroundColor = _mergedReaders->ReadCmColor();
            // Only the low 16 bits hold the value passed on: 0x0200005A gives 0x5A, which is 90.
            // The read stays outside the guarded setter below, so a refused value costs the
            // property but not the position in the record.
            const auto transparency = static_cast<std::int16_t>(_objectReader->ReadBitLong() & 0xFFFF);
            setOrKeepDefault(_builder, *mtext, "BackgroundTransparency",
                             [&] { mtext->BackgroundTransparency = Transparency(transparency); });
        }
    }
    if (!R2018Plus) return;

    // The bit is stored inverted: 0 makes the text annotative and ends its data here, while 1
    // means the block down to the column data follows. For an embedded text, control then returns
    // to readCommonAttData at the annotative size.
    mtext->IsAnnotative = !_objectReader->ReadBit();
    if (mtext->IsAnnotative) return;
    _objectReader->ReadBitShort();  // version
    _objectReader->ReadBit();       // default flag
    handleReference();
    _objectReader->ReadBitLong();     // attachment
    _objectReader->Read3BitDouble();  // x direction
    _objectReader->Read3BitDouble();  // insertion point
    for (int i = 0; i < 4; ++i) _objectReader->ReadBitDouble();  // rectangle and extents sizes

    // Filled locally and assigned at the end, so a text with NoColumns still has its ColumnData
    // replaced, by one with only the type set.
    Entities::TextColumnData columns;
    columns.ColumnType = static_cast<Entities::ColumnType>(_objectReader->ReadBitShort());
    if (columns.ColumnType != Entities::ColumnType::NoColumns) {
        columns.ColumnCount = _objectReader->ReadBitLong();
        columns.Width = _objectReader->ReadBitDouble();
        columns.Gutter = _objectReader->ReadBitDouble();
        columns.AutoHeight = _objectReader->ReadBit();
        columns.FlowReversed = _objectReader->ReadBit();
        if (!columns.AutoHeight && columns.ColumnType == Entities::ColumnType::DynamicColumns) {
            // Separate heights are stored only for dynamic columns without automatic height. The
            // count comes from the file and drives the loop, so it is checked first; the 2 is the
            // fewest bits a bit double can take.
            checkCount(columns.ColumnCount, 2, *_objectReader, "column heights");
            for (std::int32_t i = 0; i < columns.ColumnCount; ++i) columns.Heights.push_back(_objectReader->ReadBitDouble());
        }
    }
    mtext->ColumnData = columns;
}

}  // namespace Draftel::IO::DWG

// TEXT, ATTRIB and ATTDEF (the single-line text part), and MTEXT.
#include "Int16Counts.h"
#include "draftel/Entities/AttributeBase.h"
#include "draftel/Entities/MText.h"
#include "draftel/Entities/TextEntity.h"
#include "draftel/Tables/TextStyle.h"
#include "draftel/Transparency.h"
#include "draftel/dxf/DxfEntityRecords.h"
#include "draftel/dxf/DxfSectionWriterBase.h"
#include "draftel/util/Flags.h"

namespace Draftel::IO::DXF::Records {

namespace {

void writeBackground(IDxfStreamWriter& writer, const Entities::MText& mtext, const DxfClassMap& map) {
    // The flags go out before the early return, so a background that has neither of the two bits
    // below still leaves group 90 in the record.
    writer.Write(90, static_cast<std::int32_t>(mtext.BackgroundFillFlags), &map);
    // The colour, scale and transparency belong to a fill of its own colour or to a frame.
    if (!Vexutil::Extensions::HasFlag(mtext.BackgroundFillFlags, Entities::BackgroundFillFlags::UseBackgroundFillColor) &&
        !Vexutil::Extensions::HasFlag(mtext.BackgroundFillFlags, Entities::BackgroundFillFlags::TextFrame)) {
        return;
    }
    writer.WriteCmColor(63, mtext.BackgroundColor, &map);
    // Group 421 is an addition for true colours and does not replace group 63, which is written in
    // both cases.
    if (mtext.BackgroundColor.IsTrueColor()) writer.WriteTrueColor(421, mtext.BackgroundColor, &map);
    writer.Write(45, mtext.BackgroundScale, &map);
    writer.Write(441, Transparency::ToAlphaValue(mtext.BackgroundTransparency), &map);
}

// The column layout as an embedded object; its 10 is the alignment point and its 11 the insertion
// point, the other way round from the main record.
void writeColumns(IDxfStreamWriter& writer, const Entities::MText& mtext, const Entities::TextColumnData& columns) {
    // From here on, codes such as 10, 11, 40, 41 and 71 to 73 are used again with other meanings
    // than in the main record. This marker is what separates them, so it has to come first, and
    // the whole block must follow the last main group.
    writer.Write(101, "Embedded Object");
    writer.Write(70, std::int16_t{1});
    writer.Write(10, mtext.AlignmentPoint);
    writer.Write(11, mtext.InsertPoint);
    writer.Write(40, mtext.RectangleWidth);
    writer.Write(41, mtext.RectangleHeight);
    writer.Write(42, mtext.HorizontalWidth);
    writer.Write(43, mtext.VerticalHeight);
    writer.Write(71, static_cast<std::int16_t>(columns.ColumnType));
    // Group 72 is written as a 16-bit value. A plain cast would wrap a count of 40000 to -25536,
    // hence ClampedInt16.
    writer.Write(72, ClampedInt16(columns.ColumnCount));
    writer.Write(44, columns.Width);
    writer.Write(45, columns.Gutter);
    writer.Write(73, static_cast<std::int16_t>(columns.AutoHeight ? 1 : 0));
    writer.Write(74, static_cast<std::int16_t>(columns.FlowReversed ? 1 : 0));
    // One group 46 goes out per height, in list order and with no count of its own; an empty list
    // writes none.
    for (double height : columns.Heights) writer.Write(46, height);
}

}  // namespace

// Writes the part that the text kinds share, then a second subclass part chosen by the actual
// type. An object that is neither plain text nor one of the two attribute kinds ends after the
// shared part.
void WriteTextEntity(DxfSectionWriterBase& section, Entities::TextEntity& text) {
    IDxfStreamWriter& writer = section.Stream();
    // One map for every text kind: rotation and oblique angle in degrees; alignment point, width
    // factor and vertical alignment optional.
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Entities::TextEntity>();
    // Attributes and their definitions are text entities too, so a cast to TextEntity could not
    // tell them apart. Comparing the address of the type info singles out the plain class itself.
    const bool isPlainText = &text.TypeInfo() == &Entities::TextEntity::StaticTypeInfo();

    writer.Write(100, "AcDbText");
    writer.Write(1, text.Value, &map);
    writer.Write(10, text.InsertPoint, &map);
    writer.Write(40, text.Height, &map);
    // These are exact comparisons with the defaults: a width factor of 1.0 is left out, 0.999 is
    // written, and so is a NaN because it is unequal to everything.
    if (text.WidthFactor != 1.0) writer.Write(41, text.WidthFactor, &map);
    if (text.Rotation != 0.0) writer.Write(50, text.Rotation, &map);
    if (text.ObliqueAngle != 0.0) writer.Write(51, text.ObliqueAngle, &map);
    writer.WriteName(7, text.Style().get());
    writer.Write(11, text.AlignmentPoint, &map);
    writer.Write(210, text.Normal, &map);
    if (text.Mirror != Entities::TextMirrorFlag::None) writer.Write(71, text.Mirror, &map);
    if (text.HorizontalAlignment != Entities::TextHorizontalAlignment::Left) {
        writer.Write(72, text.HorizontalAlignment, &map);
    }

    if (isPlainText) {
        // Plain text repeats the same marker because DXF places its vertical alignment in a second
        // AcDbText part. The marker is written even for baseline text, where group 73 is left out.
        writer.Write(100, "AcDbText");
        if (text.VerticalAlignment() != Entities::TextVerticalAlignmentType::Baseline) {
            writer.Write(73, text.VerticalAlignment(), &map);
        }
        return;
    }
    if (auto* attribute = dynamic_cast<Entities::AttributeEntity*>(&text)) {
        writer.Write(100, "AcDbAttribute");
        section.writeAttributeBase(*attribute);
    } else if (auto* definition = dynamic_cast<Entities::AttributeDefinition*>(&text)) {
        writer.Write(100, "AcDbAttributeDefinition");
        // The prompt belongs to the definition class, so it is written with that class's map and
        // not with the text map used above. It goes ahead of the shared attribute groups.
        writer.Write(3, definition->Prompt, &DxfSectionWriterBase::ClassMap<Entities::AttributeDefinition>());
        section.writeAttributeBase(*definition);
    }
}

// With writeSubclassMarker false the groups begin directly at code 10, so a caller can place the
// text inside a part it has already opened.
void WriteMText(DxfSectionWriterBase& section, Entities::MText& mtext, bool writeSubclassMarker) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Entities::MText>();

    if (writeSubclassMarker) writer.Write(100, "AcDbMText");
    writer.Write(10, mtext.InsertPoint, &map);
    writer.Write(40, mtext.Height, &map);
    writer.Write(41, mtext.RectangleWidth, &map);
    writer.Write(44, mtext.LineSpacing, &map);
    // Versions compare in release order, so the rectangle height is written for AC1021 and later
    // and left out for older files.
    if (section.Version() >= ACadVersion::AC1021) writer.Write(46, mtext.RectangleHeight, &map);
    writer.Write(71, mtext.AttachmentPoint, &map);
    writer.Write(72, mtext.DrawingDirection, &map);
    section.writeLongTextValue(1, 3, mtext.Value);
    writer.WriteName(7, mtext.Style().get());
    writer.Write(73, mtext.LineSpacingStyle, &map);
    writer.Write(11, mtext.AlignmentPoint, &map);
    writer.Write(210, mtext.Normal, &map);

    // Both conditions matter: older versions get no background groups, and without the test for
    // None an empty background would still write its flags in group 90.
    if (section.Version() >= ACadVersion::AC1018 && mtext.BackgroundFillFlags != Entities::BackgroundFillFlags::None) {
        writeBackground(writer, mtext, map);
    }
    // The columns come last because their embedded object reuses codes of the main record.
    // ColumnData is tested before it is dereferenced, and a layout of type NoColumns writes
    // nothing.
    if (section.Version() >= ACadVersion::AC1032 && mtext.ColumnData &&
        mtext.ColumnData->ColumnType != Entities::ColumnType::NoColumns) {
        writeColumns(writer, mtext, *mtext.ColumnData);
    }
}

void WriteMText(DxfSectionWriterBase& section, Entities::MText& mtext) { WriteMText(section, mtext, true); }

}  // namespace Draftel::IO::DXF::Records

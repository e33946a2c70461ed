// TABLESTYLE with its row cell styles, FIELD and FIELDLIST.
#include "draftel/Objects/Field.h"
#include "draftel/Objects/TableStyle.h"
#include "draftel/dxf/DxfObjectRecords.h"
#include "draftel/dxf/DxfObjectsSectionWriter.h"

namespace Draftel::IO::DXF::Records {

namespace {

// Each code is a base plus the border's position, so calls with index 0 to 5 cover 274 to 279, 284
// to 289 and 64 to 69. The bottom border, index 2, comes out as 276, 286 and 66.
void writeTableCellStyleBorder(IDxfStreamWriter& writer, const Objects::TableStyle::CellBorder& border, int index) {
    writer.Write(274 + index, static_cast<std::int16_t>(border.LineWeight));
    // The group states visibility while the field states the opposite, so the flag is inverted: an
    // invisible border writes 0.
    writer.Write(284 + index, std::int32_t{border.IsInvisible ? 0 : 1});
    writer.Write(64 + index, border.Color.NearestIndex());
}

void writeTableCellStyle(IDxfStreamWriter& writer, const Objects::TableStyle::CellStyle& style) {
    // Without a text style the name falls back to "Standard", so group 7 is present and opens the
    // block in either case.
    writer.Write(7, style.TextStyle ? style.TextStyle->Name() : std::string("Standard"));
    writer.Write(140, style.TextHeight);
    writer.Write(170, static_cast<std::int32_t>(style.CellAlignment));
    writer.Write(62, style.ContentColor.NearestIndex());
    writer.Write(63, style.BackgroundColor.NearestIndex());
    writer.Write(283, std::int32_t{style.IsFillColorOn ? 1 : 0});
    writer.Write(90, static_cast<std::int32_t>(style.Type));
    writer.Write(91, style.ValueDataType);
    // The place in this array is the index that selects a border's group codes, so reordering it
    // would hand one border's values to another. The left border, at index 3, gets 277, 287 and
    // 67.
    const Objects::TableStyle::CellBorder* borders[] = {&style.TopBorder,  &style.HorizontalInsideBorder,
                                                        &style.BottomBorder, &style.LeftBorder,
                                                        &style.VerticalInsideBorder, &style.RightBorder};
    for (int i = 0; i < 6; ++i) writeTableCellStyleBorder(writer, *borders[i], i);
}

}  // namespace

void WriteTableStyle(DxfObjectsSectionWriter& section, Objects::TableStyle& style) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Objects::TableStyle>();
    writer.Write(100, "AcDbTableStyle");
    writer.Write(3, style.Description, &map);
    writer.Write(70, static_cast<std::int32_t>(style.FlowDirection), &map);
    writer.Write(71, style.Flags, &map);
    writer.Write(40, style.HorizontalCellMargin, &map);
    writer.Write(41, style.VerticalCellMargin, &map);
    writer.Write(280, std::int32_t{style.SuppressTitle ? 1 : 0}, &map);
    writer.Write(281, std::int32_t{style.SuppressHeaderRow ? 1 : 0}, &map);
    // The three blocks repeat the same codes and no subclass marker separates them, so the order
    // data, title, header must stay as it is.
    writeTableCellStyle(writer, style.DataCellStyle);
    writeTableCellStyle(writer, style.TitleCellStyle);
    writeTableCellStyle(writer, style.HeaderCellStyle);
}

void WriteField(DxfObjectsSectionWriter& section, Objects::Field& field) {
    IDxfStreamWriter& writer = section.Stream();
    writer.Write(100, "AcDbField");
    writer.Write(1, field.EvaluatorId);
    if (field.FieldCode) section.writeLongTextValue(2, 3, *field.FieldCode);
    const auto children = field.Children().Items();
    writer.Write(90, static_cast<std::int32_t>(children.size()));
    for (const auto& child : children) {
        if (child) writer.WriteHandle(360, child.get());
    }
    writer.Write(97, static_cast<std::int32_t>(field.CadObjects.size()));
    for (const auto& reference : field.CadObjects) {
        // CadObjects holds weak references, so the object has to be locked before its handle can
        // be written, and the lock keeps it alive for the call.
        if (const auto object = reference.lock()) writer.WriteHandle(331, object.get());
    }
    writer.Write(91, static_cast<std::int32_t>(field.EvaluationOptionFlags));
    writer.Write(92, static_cast<std::int32_t>(field.FilingOptionFlags));
    writer.Write(94, static_cast<std::int32_t>(field.FieldStateFlags));
    writer.Write(95, static_cast<std::int32_t>(field.EvaluationStatusFlags));
    writer.Write(96, field.EvaluationErrorCode);
    writer.Write(300, field.EvaluationErrorMessage);
    writer.Write(93, static_cast<std::int32_t>(field.Values.Count()));
    for (const auto& [key, value] : field.Values.Entries()) {
        // A value is preceded by its key in group 6, so the pair must stay together: the groups
        // that writeCadValue emits do not carry the key.
        writer.Write(6, key);
        section.writeCadValue(value);
    }
    // The field's own value comes after the keyed ones. It is introduced by group 7 with a fixed
    // key instead of group 6, and the count in group 93 does not include it.
    writer.Write(7, "ACFD_FIELD_VALUE");
    section.writeCadValue(field.Value);
    if (field.FormatString) section.writeLongTextValue(301, 9, *field.FormatString);
    // The length is written even when there is no format string, as 0, while the text groups above
    // are then left out.
    writer.Write(98, static_cast<std::int32_t>(field.FormatString ? field.FormatString->size() : 0));
}

void WriteFieldList(DxfObjectsSectionWriter& section, Objects::FieldList& list) {
    IDxfStreamWriter& writer = section.Stream();
    writer.Write(100, "AcDbIdSet");
    writer.Write(90, static_cast<std::int32_t>(list.Fields.size()));
    for (const auto& field : list.Fields) {
        if (!field) continue;
        writer.WriteHandle(330, field.get());
        // The list itself carries only handles. The field object is also put into the section's
        // holder, which makes it available beyond this record.
        section.Holder.Objects.push_back(field);
    }
    writer.Write(100, "AcDbFieldList");
}

}  // namespace Draftel::IO::DXF::Records

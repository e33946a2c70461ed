// Table styles and the cell styles, content formats and borders that styles and tables carry.
#include "draftel/Objects/TableStyle.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/CadTableTemplates.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;

namespace {
// A newer-layout style entry holds at least its type and data flag.
constexpr std::int64_t TableStyleEntryMinimumBits = 2 + 2;
}  // namespace

// Reads a table style in one of two layouts. Up to R2007 it has general settings and exactly three
// row styles; later versions have one style for the whole table and a counted list of named cell
// styles. Both gather the style templates, with their handles, in the returned template.
DwgObjectReader::TemplatePtr DwgObjectReader::readTableStyle() {
    auto style = std::make_shared<Objects::TableStyle>();
    auto cadTemplate = NewTemplate<CadTableStyleTemplate>(style);
    readCommonNonEntityData(*cadTemplate);

    if (R2007Pre) {
        style->Description = _mergedReaders->ReadVariableText();
        style->FlowDirection = static_cast<Objects::TableFlowDirectionType>(_mergedReaders->ReadBitShort());
        style->Flags = _mergedReaders->ReadBitShort();
        style->HorizontalCellMargin = _mergedReaders->ReadBitDouble();
        style->VerticalCellMargin = _mergedReaders->ReadBitDouble();
        style->SuppressTitle = _mergedReaders->ReadBit();
        style->SuppressHeaderRow = _mergedReaders->ReadBit();
        // The stream holds the rows as data, title, header, which is not their order in a table.
        // The templates are added in the same order.
        readRowCellStyle(*cadTemplate, style->DataCellStyle);
        readRowCellStyle(*cadTemplate, style->TitleCellStyle);
        readRowCellStyle(*cadTemplate, style->HeaderCellStyle);
        return cadTemplate;
    }

    _mergedReaders->ReadByte();
    style->Description = _mergedReaders->ReadVariableText();
    _mergedReaders->ReadBitLong();
    _mergedReaders->ReadBitLong();
    handleReference();

    // The template refers to the cell style inside the table style, and readCellStyle writes
    // through it. So the object is filled directly and the template is left with the handles.
    cadTemplate->TableCellStyleTemplate = std::make_unique<CadCellStyleTemplate>(style->TableCellStyle);
    readCellStyle(*cadTemplate->TableCellStyleTemplate);
    // Id, class and name are not part of readCellStyle and follow it even when it stops early for
    // lack of data. The named styles below repeat this pattern.
    style->TableCellStyle.Id = _mergedReaders->ReadBitLong();
    style->TableCellStyle.StyleClass = static_cast<Objects::CellStyleClass>(_mergedReaders->ReadBitLong());
    style->TableCellStyle.Name = _mergedReaders->ReadVariableText();

    const std::int32_t count = _mergedReaders->ReadBitLong();
    checkCount(count, TableStyleEntryMinimumBits, *_objectReader, "cell styles");
    for (std::int32_t i = 0; i < count; ++i) {
        // Both lists hold pointers, so a growing list moves only the pointers. The references
        // taken here, and the one inside the style template, stay valid as more styles are added.
        auto& cellStyle = *cadTemplate->NamedCellStyles.emplace_back(std::make_unique<Objects::TableStyle::CellStyle>());
        auto& cellTemplate = *cadTemplate->CellStyleTemplates.emplace_back(std::make_unique<CadCellStyleTemplate>(cellStyle));
        _mergedReaders->ReadBitLong();
        readCellStyle(cellTemplate);
        cellStyle.Id = _mergedReaders->ReadBitLong();
        cellStyle.StyleClass = static_cast<Objects::CellStyleClass>(_mergedReaders->ReadBitLong());
        cellStyle.Name = _mergedReaders->ReadVariableText();
    }
    return cadTemplate;
}

// Reads one row style of the older layout. The template is added to the list first, so that the
// text style handle, which opens the data, has a place to go.
void DwgObjectReader::readRowCellStyle(CadTableStyleTemplate& cadTemplate, Objects::TableStyle::CellStyle& style) {
    auto& cellTemplate = *cadTemplate.CellStyleTemplates.emplace_back(std::make_unique<CadCellStyleTemplate>(style));
    cellTemplate.TextStyleHandle = handleReference();
    style.TextHeight = _mergedReaders->ReadBitDouble();
    style.CellAlignment = static_cast<Objects::CellAlignmentType>(_mergedReaders->ReadBitShort());
    style.TextColor = _mergedReaders->ReadCmColor(R2004Pre);
    style.BackgroundColor = _mergedReaders->ReadCmColor(R2004Pre);
    style.IsFillColorOn = _mergedReaders->ReadBit();
    // The six borders have no edge numbers in this layout, so only this order tells them apart.
    for (Objects::TableStyle::CellBorder* border : {&style.TopBorder, &style.HorizontalInsideBorder, &style.BottomBorder,
                                                    &style.LeftBorder, &style.VerticalInsideBorder, &style.RightBorder}) {
        readBorderStyle(*border);
    }
    // The caller comes here only under R2007Pre, so this block runs just for the version where
    // both conditions hold.
    if (R2007Plus) {
        style.ValueDataType = _mergedReaders->ReadBitLong();
        style.ValueUnitType = _mergedReaders->ReadBitLong();
        style.ValueFormatString = _mergedReaders->ReadVariableText();
    }
}

// The short form of a border, with weight, visibility and colour. It has no line type handle,
// which is why it needs no template, unlike readBorder.
void DwgObjectReader::readBorderStyle(Objects::TableStyle::CellBorder& border) {
    border.LineWeight = static_cast<LineWeightType>(_mergedReaders->ReadBitShort());
    // The bit says the border is visible.
    border.IsInvisible = !_mergedReaders->ReadBit();
    border.Color = _mergedReaders->ReadCmColor(R2004Pre);
}

// Reads a cell style of the newer layout, for table styles as well as for tables, columns, rows
// and cells. Values go to the style behind the template, handles into the template itself.
void DwgObjectReader::readCellStyle(CadCellStyleTemplate& cadTemplate) {
    Objects::TableStyle::CellStyle& style = cadTemplate.Style();
    style.Type = static_cast<Objects::CellStyleType>(_mergedReaders->ReadBitLong());
    style.HasData = _mergedReaders->ReadBitShortAsBool();
    // Without data the entry ends after type and flag, and the rest of the style keeps its initial
    // values.
    if (!style.HasData) return;
    style.PropertyOverrideFlags = static_cast<Objects::CellStylePropertyFlags>(_mergedReaders->ReadBitLong());
    style.TableCellStylePropertyFlags = static_cast<Objects::CellStylePropertyFlags>(_mergedReaders->ReadBitLong());
    style.BackgroundColor = _mergedReaders->ReadCmColor(R2004Pre);
    style.ContentLayoutFlags = static_cast<Objects::CellContentLayoutFlags>(_mergedReaders->ReadBitLong());
    // The style is passed on as a content format and its template as a format template, so both
    // kinds of caller share one reader for these fields.
    readCellContentFormat(cadTemplate, style);
    style.MarginOverrideFlags = static_cast<Objects::MarginFlags>(_mergedReaders->ReadBitShort());
    // One bit governs all six distances together: either all are stored or none is, and then the
    // style keeps the margins it had.
    if ((static_cast<std::int16_t>(style.MarginOverrideFlags) & 1) != 0) {
        style.VerticalMargin = _mergedReaders->ReadBitDouble();
        style.HorizontalMargin = _mergedReaders->ReadBitDouble();
        style.BottomMargin = _mergedReaders->ReadBitDouble();
        style.RightMargin = _mergedReaders->ReadBitDouble();
        style.MarginHorizontalSpacing = _mergedReaders->ReadBitDouble();
        style.MarginVerticalSpacing = _mergedReaders->ReadBitDouble();
    }
    const std::int32_t borders = _mergedReaders->ReadBitLong();
    checkCount(borders, 2, *_objectReader, "borders");
    for (std::int32_t i = 0; i < borders; ++i) {
        const std::int32_t edge = _mergedReaders->ReadBitLong();
        // The edge number selects the border to fill. If it has none, BorderOfEdge gives null and
        // the entry consists of the number alone.
        if (Objects::TableStyle::CellBorder* border = style.BorderOfEdge(edge)) readBorder(cadTemplate, *border);
    }
}

// Reads the format fields shared by cell styles and cell contents. Nothing in it is optional:
// callers must test their own data flag before the call.
void DwgObjectReader::readCellContentFormat(CellContentFormatTemplate& cadTemplate,
                                            Objects::TableStyle::ContentFormat& format) {
    format.PropertyOverrideFlags = static_cast<Objects::CellStylePropertyFlags>(_mergedReaders->ReadBitLong());
    format.PropertyFlags = _mergedReaders->ReadBitLong();
    format.ValueDataType = _mergedReaders->ReadBitLong();
    format.ValueUnitType = _mergedReaders->ReadBitLong();
    format.ValueFormatString = _mergedReaders->ReadVariableText();
    format.Rotation = _mergedReaders->ReadBitDouble();
    format.Scale = _mergedReaders->ReadBitDouble();
    format.Alignment = _mergedReaders->ReadBitLong();
    format.Color = _mergedReaders->ReadCmColor(R2004Pre);
    cadTemplate.TextStyleHandle = handleReference();
    format.TextHeight = _mergedReaders->ReadBitDouble();
}

// Reads the long form of a border, in which weight and visibility are bit longs and not the short
// and the bit of readBorderStyle.
void DwgObjectReader::readBorder(CadCellStyleTemplate& cadTemplate, Objects::TableStyle::CellBorder& border) {
    border.PropertyOverrideFlags = static_cast<Objects::BorderPropertyFlags>(_mergedReaders->ReadBitLong());
    border.Type = static_cast<Objects::BorderType>(_mergedReaders->ReadBitLong());
    border.Color = _mergedReaders->ReadCmColor(R2004Pre);
    border.LineWeight = static_cast<LineWeightType>(_mergedReaders->ReadBitLong());
    // The pair keeps the address of the border, so the style must not move while the template is
    // in use. Named styles meet this by living behind pointers; for a single table cell the
    // template is gone before the cell is moved.
    cadTemplate.BorderLineTypePairs.emplace_back(&border, handleReference());
    border.IsInvisible = _mergedReaders->ReadBitLong() == 1;
    border.DoubleLineSpacing = _mergedReaders->ReadBitDouble();
    // This is not read from the stream: it marks the border as one that the file listed.
    border.ApplyBorder = true;
}

}  // namespace Draftel::IO::DWG

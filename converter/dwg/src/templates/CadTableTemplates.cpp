/*
 * Resolves the styles of tables in two layers: a table style first completes its cell styles and
 * copies three of them into fixed slots, then a table entity copies those slots into its
 * components. The order matters because the copies are taken by value. A table therefore builds
 * its style's template itself before it reads any cell style from it.
 */
#include "draftel/dwg/templates/CadTableTemplates.h"

#include "draftel/Tables/TextStyle.h"
#include "draftel/dwg/builders/CadDocumentBuilder.h"
#include "draftel/util/CaseInsensitive.h"

namespace Draftel::IO::Templates {

void CellContentFormatTemplate::Build(CadDocumentBuilder& builder) {
    std::shared_ptr<Tables::TextStyle> style;
    // The handle is tried first; the name is looked up if the handle leads to no text style.
    if (builder.TryGetCadObject(TextStyleHandle, style) || builder.TryGetTableEntry(TextStyleName, style)) {
        format_->TextStyle = style;
        return;
    }
    // A format that names no text style at all is normal and stays silent; the warning is for a
    // reference that was given but not found.
    if (TextStyleHandle || !TextStyleName.empty()) {
        builder.Notify(std::string("TextStyle table reference with handle: ") +
                           (TextStyleHandle ? std::to_string(*TextStyleHandle) : std::string()) +
                           " | name: " + TextStyleName + " not found for " + formatTypeName(),
                       NotificationType::Warning);
    }
}

// Returns the first cell style whose name matches without regard to case, or nullptr. Styles
// without a name are skipped. The pointer leads to the template's own style, so callers copy from
// it.
Objects::TableStyle::CellStyle* CadTableStyleTemplate::TryGetCellStyle(const std::string& name) const {
    for (const auto& cellTemplate : CellStyleTemplates) {
        const auto& styleName = cellTemplate->Style().Name;
        if (styleName && Vexutil::Text::EqualsIgnoreCase(*styleName, name)) return &cellTemplate->Style();
    }
    return nullptr;
}

void CadTableStyleTemplate::build(CadDocumentBuilder& builder) {
    CadTemplate::build(builder);
    if (TableCellStyleTemplate) TableCellStyleTemplate->Build(builder);
    // Must run before the copies below: a text style resolved afterwards would reach the
    // template's cell style but not the copy in the table style.
    for (const auto& cellTemplate : CellStyleTemplates) cellTemplate->Build(builder);
    const auto style = Object();
    // When no cell style has the wanted name, the slot keeps its present value; the same holds for
    // the header and title.
    if (const auto* data = TryGetCellStyle(Objects::TableStyle::CellStyle::DataCellStyleName)) style->DataCellStyle = *data;
    if (const auto* header = TryGetCellStyle(Objects::TableStyle::CellStyle::HeaderCellStyleName)) {
        style->HeaderCellStyle = *header;
    }
    if (const auto* title = TryGetCellStyle(Objects::TableStyle::CellStyle::TitleCellStyleName)) {
        style->TitleCellStyle = *title;
    }
}

void CadTableEntityTemplate::build(CadDocumentBuilder& builder) {
    CadInsertTemplate::build(builder);
    const auto table = Table();

    std::shared_ptr<CadTableStyleTemplate> styleTemplate;
    if (builder.TryGetObjectTemplate(StyleHandle, styleTemplate)) {
        table->SetStyle(styleTemplate->Object());
        // The style's template may not have had its turn yet, so it is built now. Build does
        // nothing on a second call, so several tables can share one style.
        styleTemplate->Build(builder);
    } else {
        builder.Notify("[TableStyle] " + (StyleHandle ? std::to_string(*StyleHandle) : std::string()) +
                           " not found for table with handle " + std::to_string(table->Handle()),
                       NotificationType::Warning);
    }

    // Attributes of block cells have no place in the model yet: each is reported and left out, and
    // the rest of the table (and of the drawing) is kept.
    for (const CadTableCellTemplate& cell : CadTableCellTemplates) {
        for (const CadTableCellContentTemplate& content : cell.ContentTemplates) {
            for (const auto& [attDefHandle, text] : content.AttTemplates) {
                builder.Notify("Table attribute of attribute definition " + std::to_string(attDefHandle) +
                                   " in table with handle " + std::to_string(table->Handle()) +
                                   " is not implemented and is left out",
                               NotificationType::NotImplemented);
            }
        }
    }

    // Read after SetStyle above, so that it is the style just linked. If it is null, the
    // components get no preset.
    const auto& style = table->Style();
    for (CadTableComponentTemplate& component : CadTableComponentTemplates) {
        if (style) {
            // With StyleId 2, for example, the component receives a copy of the header cell style.
            // An id outside 1 to 3 leaves its cell style untouched.
            switch (component.StyleId) {
                case 1: component.Component->CellStyle = style->TitleCellStyle; break;
                case 2: component.Component->CellStyle = style->HeaderCellStyle; break;
                case 3: component.Component->CellStyle = style->DataCellStyle; break;
                default: break;
            }
        }
        // Comes after the preset is copied, so that the copy cannot overwrite what the component's
        // own format sets.
        if (component.CellStyleTemplate) component.CellStyleTemplate->Build(builder);
    }
    if (CellStyleTemplate) CellStyleTemplate->Build(builder);
}

}  // namespace Draftel::IO::Templates

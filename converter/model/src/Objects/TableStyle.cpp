/*
 * Provides the built-in cell styles of a table style, the lookup of a cell border by edge number
 * and the DXF class record. The four Default functions return a fresh value on each call, numbered
 * 1 for title, 2 for header, 3 for data and 4 for table.
 */
#include "draftel/Objects/TableStyle.h"

namespace Draftel::Objects {

namespace {
TableStyle::CellStyle builtInCellStyle(const char* name, std::int32_t id, CellStyleClass styleClass) {
    TableStyle::CellStyle style;
    style.Name = name;
    style.Id = id;
    style.StyleClass = styleClass;
    style.HasData = true;
    return style;
}
}  // namespace

// Each format gets a Standard text style of its own, not one from a document.
TableStyle::ContentFormat::ContentFormat() : TextStyle(std::make_shared<Tables::TextStyle>("Standard")) {}

// Edges are single bits and are matched one at a time: 4 gives the bottom border, while a combined
// 5 gives null. The pointer refers into this cell style and is valid only as long as it lives.
TableStyle::CellBorder* TableStyle::CellStyle::BorderOfEdge(std::int32_t edge) {
    switch (edge) {
        case 1: return &TopBorder;
        case 2: return &RightBorder;
        case 4: return &BottomBorder;
        case 8: return &LeftBorder;
        case 16: return &VerticalInsideBorder;
        case 32: return &HorizontalInsideBorder;
        default: return nullptr;
    }
}

std::string TableStyle::CellStyle::ToString() const { return std::to_string(Id) + "|" + Name.value_or(""); }

TableStyle::CellStyle TableStyle::DefaultTableCellStyle() {
    return builtInCellStyle(CellStyle::TableCellStyleName, 4, CellStyleClass::Label);
}
TableStyle::CellStyle TableStyle::DefaultTitleCellStyle() {
    return builtInCellStyle(CellStyle::TitleCellStyleName, 1, CellStyleClass::Data);
}
TableStyle::CellStyle TableStyle::DefaultHeaderCellStyle() {
    return builtInCellStyle(CellStyle::HeaderCellStyleName, 2, CellStyleClass::Data);
}
TableStyle::CellStyle TableStyle::DefaultDataCellStyle() {
    return builtInCellStyle(CellStyle::DataCellStyleName, 3, CellStyleClass::Label);
}

TableStyle::TableStyle() = default;
TableStyle::TableStyle(const std::string& name) : NonGraphicalObject(name) {}

std::shared_ptr<Classes::DxfClass> TableStyle::GetDxfClass() const {
    return Classes::MakeDxfClass("TABLESTYLE", "AcDbTableStyle", nullptr, 0xFFF, false, 25, 0);
}

}  // namespace Draftel::Objects

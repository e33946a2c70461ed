/*
 * Plain value types for the parts of a table. A row holds its cells by value, and a cell holds its
 * contents, custom data and styles the same way, so copying a row copies the whole tree below it,
 * apart from whatever the nested style and value types share. Columns carry only a name, a width
 * and the common row and column data; cells are reached through rows alone. The break types stand
 * apart from that tree and describe how a table is split.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "draftel/CadValue.h"
#include "draftel/Objects/TableStyle.h"
#include "draftel/math/XYZ.h"

// The rows, columns, cells and break settings of a table. The table entity names them as its own
// nested types (TableEntity::Row, TableEntity::Cell ...); the table content holds them.
namespace Draftel::Entities::TableParts {

enum class CellType : std::int32_t { Text = 1, Block = 2 };
// Each value is a single bit, so states add up: locked content with a locked format is 1 + 16 =
// 17.
enum class TableCellStateFlags : std::int32_t {
    None = 0,
    ContentLocked = 1,
    ContentReadOnly = 2,
    Linked = 4,
    ContentModifiedAfterUpdate = 8,
    FormatLocked = 16,
    FormatReadOnly = 32,
    FormatModifiedAfterUpdate = 64,
};
enum class TableCellContentType : std::int32_t { Unknown = 0, Value = 1, Field = 2, Block = 4 };
enum class BreakOptionFlags : std::int32_t {
    None = 0,
    EnableBreaks = 1,
    RepeatTopLabels = 2,
    RepeatBottomLabels = 4,
    AllowManualPositions = 8,
    AllowManualHeights = 16,
};
enum class BreakFlowDirection : std::int32_t { Right = 1, Vertical = 2, Left = 4 };

struct CustomDataEntry {
    std::string Name;
    CadValue Value;
};

struct CellContent {
    TableCellContentType ContentType = TableCellContentType::Unknown;
    Objects::TableStyle::ContentFormat Format;
    // The type is qualified because the member takes the same name, which hides the type inside
    // this struct from here on.
    Draftel::CadValue CadValue;
};

struct CellContentGeometry {
    Vexmath::XYZ DistanceTopLeft = Vexmath::XYZ::Zero;
    Vexmath::XYZ DistanceCenter = Vexmath::XYZ::Zero;
    double ContentWidth = 0.0;
    double ContentHeight = 0.0;
    double Width = 0.0;
    double Height = 0.0;
    std::int32_t Flags = 0;
};

struct CellRange {
    std::int32_t TopRowIndex = 0;
    std::int32_t LeftColumnIndex = 0;
    std::int32_t BottomRowIndex = 0;
    std::int32_t RightColumnIndex = 0;
};

struct TableAttribute {
    std::string Value;
};

class Cell {
public:
    CellType Type = CellType::Text;
    TableCellStateFlags StateFlags = TableCellStateFlags::None;
    bool HasLinkedData = false;
    std::int32_t CustomData = 0;
    std::int16_t EdgeFlags = 0;
    std::int16_t MergedValue = 0;
    bool AutoFit = false;
    std::int32_t BorderWidth = 0;
    std::int32_t BorderHeight = 0;
    std::int16_t VirtualEdgeFlag = 0;
    double Rotation = 0.0;
    double BlockScale = 0.0;
    // An absent tool tip is distinct from an empty one.
    std::optional<std::string> ToolTip;
    // Content() returns a pointer into this vector, so adding or removing contents can leave an
    // earlier result dangling.
    std::vector<CellContent> Contents;
    std::vector<CustomDataEntry> CustomDataCollection;
    std::optional<CellContentGeometry> Geometry;
    // May be absent, while StyleOverride below exists in every cell; test this one before reading
    // it.
    std::optional<Objects::TableStyle::CellStyle> Style;
    Objects::TableStyle::CellStyle StyleOverride;

    // The only content; null when the cell has none or several.
    const CellContent* Content() const { return Contents.size() == 1 ? &Contents.front() : nullptr; }
    bool HasMultipleContent() const { return Contents.size() > 1; }
};

// What rows and columns share.
struct TableComponent {
    std::int32_t CustomData = 0;
    std::vector<CustomDataEntry> CustomDataCollection;
    std::optional<Objects::TableStyle::CellStyle> CellStyle;
    Objects::TableStyle::CellStyle CellStyleOverride;
};

struct Row : TableComponent {
    std::vector<Cell> Cells;
    double Height = 1.0;
};

struct Column : TableComponent {
    std::string Name;
    double Width = 1.0;
};

struct BreakHeight {
    Vexmath::XYZ Position = Vexmath::XYZ::Zero;
    double Height = 0.0;
};

struct TableBreakData {
    BreakOptionFlags Flags = BreakOptionFlags::None;
    // Zero is none of the named directions, so code that switches on a default-made value must
    // handle a case outside Right, Vertical and Left.
    BreakFlowDirection FlowDirection = static_cast<BreakFlowDirection>(0);
    double BreakSpacing = 0.0;
    std::vector<BreakHeight> Heights;
};

struct BreakRowRange {
    Vexmath::XYZ Position = Vexmath::XYZ::Zero;
    std::int32_t StartRowIndex = 0;
    std::int32_t EndRowIndex = 0;
};

}  // namespace Draftel::Entities::TableParts

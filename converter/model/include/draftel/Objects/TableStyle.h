/*
 * Describes the look of tables in layers: a content format, a cell style that extends it with
 * margins, fill and six borders, and a table style that owns four fixed cell styles and a list of
 * further ones. Cell styles are held by value, so each table style has its own, but the text style
 * inside them is a shared pointer. Override flags sit beside the values and are not updated when a
 * value changes, so code that edits a value has to set the matching flag itself.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "draftel/Classes/DxfClass.h"
#include "draftel/Color.h"
#include "draftel/LineWeightType.h"
#include "draftel/Objects/NonGraphicalObject.h"
#include "draftel/Tables/TextStyle.h"

namespace Draftel::Objects {

enum class TableFlowDirectionType : std::int16_t { Down = 0, Up = 1 };

// Bits that can be added together: 96 is 32 + 64, ContentColor and TextStyle.
enum class CellStylePropertyFlags : std::int32_t {
    None = 0,
    DataType = 1,
    DataFormat = 2,
    Rotation = 4,
    BlockScale = 8,
    Alignment = 16,
    ContentColor = 32,
    TextStyle = 64,
    TextHeight = 128,
    AutoScale = 256,
    BackgroundColor = 512,
    MarginLeft = 1024,
    MarginTop = 2048,
    MarginRight = 4096,
    MarginBottom = 8192,
    ContentLayout = 16384,
    MergeAll = 32768,
    FlowDirectionBottomToTop = 65536,
    MarginHorizontalSpacing = 131072,
    MarginVerticalSpacing = 262144,
};

enum class CellStyleType : std::int32_t { Unknown = 0, Cell = 1, Row = 2, Column = 3, FormattedTableData = 4, Table = 5 };
enum class CellStyleClass : std::int32_t { Data = 1, Label = 2 };
// Runs row by row in threes. For a value from 1 to 9, (value - 1) / 3 gives the row and (value -
// 1) % 3 the column: 6 gives 1 and 2, MiddleRight. None has to be handled before this sum.
enum class CellAlignmentType : std::int32_t {
    None = 0,
    TopLeft = 1,
    TopCenter = 2,
    TopRight = 3,
    MiddleLeft = 4,
    MiddleCenter = 5,
    MiddleRight = 6,
    BottomLeft = 7,
    BottomCenter = 8,
    BottomRight = 9,
};
enum class MarginFlags : std::int16_t { None = 0, Override = 1 };
enum class CellContentLayoutFlags : std::int32_t { None = 0, Flow = 1, StackedHorizontal = 2, StackedVertical = 4 };
// One bit per edge. A CellBorder is built with one of these, and BorderOfEdge expects a single
// edge, so a sum such as 3 finds no border.
enum class CellEdgeFlags : std::int32_t {
    Unknown = 0,
    Top = 1,
    Right = 2,
    Bottom = 4,
    Left = 8,
    InsideVertical = 16,
    InsideHorizontal = 32,
};
enum class BorderPropertyFlags : std::int32_t {
    None = 0,
    BorderType = 1,
    LineWeight = 2,
    LineType = 4,
    Color = 8,
    Invisibility = 16,
    DoubleLineSpacing = 32,
    // The sum of the six bits above, 1 + 2 + 4 + 8 + 16 + 32; a new bit has to be added here too.
    All = 63,
};
enum class BorderType : std::int16_t { Single = 1, Double = 2 };

// A named style of tables: table-wide settings and the cell styles of its title, header and data
// rows, plus any further cell styles.
class TableStyle : public NonGraphicalObject, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(TableStyle)

public:
    // How a cell's content is formatted.
    class ContentFormat {
    public:
        ContentFormat();
        virtual ~ContentFormat() = default;
        // Copies the TextStyle pointer, not the style behind it. After a copy, editing that text
        // style shows in both formats; assign a new pointer to separate them.
        ContentFormat(const ContentFormat&) = default;
        ContentFormat& operator=(const ContentFormat&) = default;

        // A text style of its own, named "Standard", in no document, until the reader binds one.
        std::shared_ptr<Tables::TextStyle> TextStyle;
        double TextHeight = 0.0;
        // Radians.
        double Rotation = 0.0;
        double Scale = 0.0;
        std::int32_t Alignment = 0;
        Draftel::Color Color;
        std::int32_t PropertyFlags = 0;
        CellStylePropertyFlags PropertyOverrideFlags = CellStylePropertyFlags::None;
        std::int32_t ValueDataType = 0;
        std::int32_t ValueUnitType = 0;
        std::optional<std::string> ValueFormatString;
        bool HasData = false;
    };

    // One edge of a cell style.
    class CellBorder {
    public:
        explicit CellBorder(CellEdgeFlags edgeFlags) : edgeFlags_(edgeFlags) {}

        CellEdgeFlags EdgeFlags() const { return edgeFlags_; }
        BorderPropertyFlags PropertyOverrideFlags = BorderPropertyFlags::None;
        BorderType Type = BorderType::Single;
        LineWeightType LineWeight = LineWeightType::ByBlock;
        Draftel::Color Color;
        bool IsInvisible = false;
        double DoubleLineSpacing = 0.0;
        // Set for every border the reader fills.
        bool ApplyBorder = false;

    private:
        // Has no setter, but assigning a whole border copies it too: after TopBorder = LeftBorder,
        // the top border reports Left. Copy the single fields to keep the edge right.
        CellEdgeFlags edgeFlags_;
    };

    // A content format with what a whole cell needs besides. Assigning one to a plain
    // ContentFormat keeps only the inherited part.
    class CellStyle : public ContentFormat {
    public:
        static constexpr const char* TableCellStyleName = "Table";
        static constexpr const char* TitleCellStyleName = "_TITLE";
        static constexpr const char* HeaderCellStyleName = "_HEADER";
        static constexpr const char* DataCellStyleName = "_DATA";

        CellStyle() = default;

        std::int32_t Id = 0;
        std::optional<std::string> Name;
        CellStyleType Type = CellStyleType::Unknown;
        // Zero is none of the named classes, which start at 1, so a switch over this value needs a
        // branch for it.
        CellStyleClass StyleClass = static_cast<CellStyleClass>(0);
        // Separate from the inherited PropertyOverrideFlags, although both use the same enum;
        // setting one leaves the other unchanged.
        CellStylePropertyFlags TableCellStylePropertyFlags = CellStylePropertyFlags::None;
        CellAlignmentType CellAlignment = CellAlignmentType::None;
        MarginFlags MarginOverrideFlags = MarginFlags::None;
        Draftel::Color TextColor;
        Draftel::Color BackgroundColor;
        Draftel::Color ContentColor;
        bool IsFillColorOn = false;
        CellContentLayoutFlags ContentLayoutFlags = CellContentLayoutFlags::None;
        double HorizontalMargin = 0.06;
        double VerticalMargin = 0.06;
        double BottomMargin = 0.0;
        double RightMargin = 0.0;
        double MarginHorizontalSpacing = 0.0;
        double MarginVerticalSpacing = 0.0;
        // BorderOfEdge hands out pointers to these six members. Such a pointer ends with its cell
        // style, and adding to CellStyles can move the styles in that list and leave it dangling.
        CellBorder TopBorder{CellEdgeFlags::Top};
        CellBorder RightBorder{CellEdgeFlags::Right};
        CellBorder BottomBorder{CellEdgeFlags::Bottom};
        CellBorder LeftBorder{CellEdgeFlags::Left};
        // Horizontal comes first here although its edge number, 32, is the higher one; look
        // borders up by edge number, not by position.
        CellBorder HorizontalInsideBorder{CellEdgeFlags::InsideHorizontal};
        CellBorder VerticalInsideBorder{CellEdgeFlags::InsideVertical};

        // The border of one edge number (1 top, 2 right, 4 bottom, 8 left, 16 inside vertical,
        // 32 inside horizontal); null for any other number.
        CellBorder* BorderOfEdge(std::int32_t edge);

        // Id, "|", Name.
        std::string ToString() const;
    };

    // A new built-in style on every call.
    static CellStyle DefaultTableCellStyle();
    static CellStyle DefaultTitleCellStyle();
    static CellStyle DefaultHeaderCellStyle();
    static CellStyle DefaultDataCellStyle();

    TableStyle();
    explicit TableStyle(const std::string& name);
    // Copies the cell styles by value, so the defaults below are not built again; their text
    // styles stay shared with the source.
    TableStyle(const TableStyle&) = default;

    std::optional<std::string> Description;
    TableFlowDirectionType FlowDirection = TableFlowDirectionType::Down;
    std::int16_t Flags = 0;
    // Table-wide margins, independent of HorizontalMargin and VerticalMargin in each cell style;
    // they only start at the same 0.06.
    double HorizontalCellMargin = 0.06;
    double VerticalCellMargin = 0.06;
    bool SuppressTitle = false;
    bool SuppressHeaderRow = false;
    // Each new table style calls these functions for itself, so changing its cell styles does not
    // affect another table style.
    CellStyle TableCellStyle = DefaultTableCellStyle();
    CellStyle TitleCellStyle = DefaultTitleCellStyle();
    CellStyle HeaderCellStyle = DefaultHeaderCellStyle();
    CellStyle DataCellStyle = DefaultDataCellStyle();
    // Further cell styles; the four above are not in it.
    std::vector<CellStyle>& CellStyles() { return cellStyles_; }
    const std::vector<CellStyle>& CellStyles() const { return cellStyles_; }

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;

private:
    // Searching this list alone misses the table, title, header and data styles, which are members
    // of their own.
    std::vector<CellStyle> cellStyles_;
};

}  // namespace Draftel::Objects

// Tables: the insert data, then the table content of AC1024 and later or the cell data of older files.
#include "draftel/Entities/TableEntity.h"
#include "draftel/Exceptions/DwgException.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/CadTableTemplates.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;
using TableCellTemplate = CadTableEntityTemplate::CadTableCellTemplate;

namespace {
// The fewest bits of the main stream that one item of each list can take.
constexpr std::int64_t TableDoubleBits = 2;
// Every bit short, bit long and bit double opens with a two-bit code that may stand alone, so 2 is
// the least that any of them adds to these sums.
constexpr std::int64_t TableLongBits = 2;
// An older-layout cell: BS, RC, two bits, two BL, BD and the overrides bit.
constexpr std::int64_t TableOlderCellBits = 2 + 8 + 1 + 1 + 2 + 2 + 2 + 1;
// A newer-layout component: name, custom data, entry count, cell style type and flag, style id, size.
constexpr std::int64_t TableComponentBits = 2 + 2 + 2 + 2 + 2 + 2;
// A newer-layout cell: state flags, tooltip, custom data, entry count, linked flag, content count,
// cell style type and flag, style id and geometry flag.
constexpr std::int64_t TableNewerCellBits = 2 + 2 + 2 + 2 + 2 + 2 + 2 + 2 + 2 + 2;
// A merged range is four bit longs, hence 8 bits at least: with 80 bits left in the record, at
// most 10 ranges can be genuine.
constexpr std::int64_t TableRangeBits = 4 * 2;
// A point of three bit doubles, the height and one long that is read and dropped: 10 bits at
// least.
constexpr std::int64_t TableBreakHeightBits = 3 * 2 + 2 + 2;
// A point of three bit doubles and the first and last row index: again 10 bits at least.
constexpr std::int64_t TableBreakRangeBits = 3 * 2 + 2 + 2;
}  // namespace

// A table begins with the same data and handles as an insert, so those two calls must run before
// either layout is read. The version alone picks the layout: R2010 and later store a full table
// content, older files a plain grid of cells. Both branches fill the same entity, and the handles
// that they meet go into the template.
DwgObjectReader::TemplatePtr DwgObjectReader::readTableEntity() {
    auto table = std::make_shared<Entities::TableEntity>();
    auto cadTemplate = NewTemplate<CadTableEntityTemplate>(table);
    readInsertCommonData(*cadTemplate);
    readInsertCommonHandles(*cadTemplate);
    if (R2010Plus) {
        readTableNewerLayout(*cadTemplate);
    } else {
        readTableOlderLayout(*cadTemplate);
    }
    return cadTemplate;
}

// Reads the part that follows the insert data from R2010 on: a short head, the table content, the
// break data and the row ranges of the breaks. Several values are read and dropped; each such read
// still has to stay, because the streams have no field markers and every later value would
// otherwise start at the wrong bit.
void DwgObjectReader::readTableNewerLayout(CadTableEntityTemplate& cadTemplate) {
    Entities::TableEntity& table = *cadTemplate.Table();
    _mergedReaders->ReadByte();
    cadTemplate.NullHandle = handleReference();
    _mergedReaders->ReadBitLong();
    // The dropped value here has a different width by version: a bit long from R2013 on, one bit
    // before. Taking the wrong one would shift the whole table content that follows.
    if (R2013Plus) {
        _mergedReaders->ReadBitLong();
    } else {
        _mergedReaders->ReadBit();
    }
    // This call consumes everything from the content's name to its style handle, and what follows
    // can only be found once it has run to its end.
    readTableContent(table.Content(), cadTemplate);
    _mergedReaders->ReadBitShort();
    table.HorizontalDirection = _mergedReaders->Read3BitDouble();

    // Only the value 1 announces break data. With any other value the block is passed over and the
    // stream goes straight on to the count of row ranges.
    table.HasBreadData = _mergedReaders->ReadBitLong() == 1;
    if (table.HasBreadData) {
        auto& breakData = table.BreakData();
        breakData.Flags = static_cast<Entities::TableParts::BreakOptionFlags>(_mergedReaders->ReadBitLong());
        breakData.FlowDirection = static_cast<Entities::TableParts::BreakFlowDirection>(_mergedReaders->ReadBitLong());
        breakData.BreakSpacing = _mergedReaders->ReadBitDouble();
        _mergedReaders->ReadBitLong();
        _mergedReaders->ReadBitLong();
        const std::int32_t heights = _mergedReaders->ReadBitLong();
        // The count comes from the file, so it is checked against the record before the loop adds
        // anything to the list.
        checkCount(heights, TableBreakHeightBits, *_objectReader, "break heights");
        for (std::int32_t i = 0; i < heights; ++i) {
            Entities::TableParts::BreakHeight height;
            height.Position = _mergedReaders->Read3BitDouble();
            height.Height = _mergedReaders->ReadBitDouble();
            _mergedReaders->ReadBitLong();
            breakData.Heights.push_back(height);
        }
    }
    // The row ranges lie outside the optional block: their count is present even when the table
    // has no break data, and it is zero when there are none.
    const std::int32_t ranges = _mergedReaders->ReadBitLong();
    checkCount(ranges, TableBreakRangeBits, *_objectReader, "break row ranges");
    for (std::int32_t i = 0; i < ranges; ++i) {
        Entities::TableParts::BreakRowRange range;
        range.Position = _mergedReaders->Read3BitDouble();
        range.StartRowIndex = _mergedReaders->ReadBitLong();
        range.EndRowIndex = _mergedReaders->ReadBitLong();
        table.BreakRowRanges().push_back(range);
    }
}

// Reads the style override and style id that rows and columns share. The template keeps the
// address of the component and a style template built on its CellStyleOverride, so the component
// must stay where it is in memory afterwards; readTableContent ensures this by reserving its
// lists. The style template is held by pointer and so does not move when the list of component
// templates grows.
void DwgObjectReader::readTableComponentStyle(Entities::TableParts::TableComponent& component,
                                              CadTableEntityTemplate& cadTemplate) {
    auto& componentTemplate = cadTemplate.CadTableComponentTemplates.emplace_back();
    componentTemplate.Component = &component;
    componentTemplate.CellStyleTemplate = std::make_unique<CadCellStyleTemplate>(component.CellStyleOverride);
    readCellStyle(*componentTemplate.CellStyleTemplate);
    componentTemplate.StyleId = _mergedReaders->ReadBitLong();
}

// Reads a count and then that many name and value pairs, for columns, rows and cells alike. The
// minimum of 2 + 2 bits stands for one name and one value. An empty list takes up only its count.
void DwgObjectReader::readCustomDataEntries(std::vector<Entities::TableParts::CustomDataEntry>& entries) {
    const std::int32_t count = _mergedReaders->ReadBitLong();
    checkCount(count, 2 + 2, *_objectReader, "custom data entries");
    for (std::int32_t i = 0; i < count; ++i) readCustomTableData(entries.emplace_back());
}

// Reads the content in stream order: name and description, columns, rows with their cells, field
// handles, the style override of the whole table, merged ranges and the table style handle. Plain
// values go into the content, while handles and style ids go into the template, since the content
// objects are given none here.
void DwgObjectReader::readTableContent(Objects::TableContent& content, CadTableEntityTemplate& cadTemplate) {
    content.SetName(_mergedReaders->ReadVariableText());
    content.Description = _mergedReaders->ReadVariableText();

    // The component templates point into the row and column lists: both are sized before they fill.
    const std::int32_t columns = _mergedReaders->ReadBitLong();
    // The check has to come before the reserve: the cast to size_t would turn a negative count
    // into an enormous size.
    checkCount(columns, TableComponentBits, *_objectReader, "columns");
    content.Columns().reserve(static_cast<std::size_t>(columns));
    for (std::int32_t i = 0; i < columns; ++i) {
        Entities::TableParts::Column& column = content.Columns().emplace_back();
        column.Name = _mergedReaders->ReadVariableText();
        column.CustomData = _mergedReaders->ReadBitLong();
        readCustomDataEntries(column.CustomDataCollection);
        readTableComponentStyle(column, cadTemplate);
        column.Width = _mergedReaders->ReadBitDouble();
    }

    const std::int32_t rows = _mergedReaders->ReadBitLong();
    checkCount(rows, TableComponentBits, *_objectReader, "rows");
    content.Rows().reserve(static_cast<std::size_t>(rows));
    for (std::int32_t r = 0; r < rows; ++r) {
        Entities::TableParts::Row& row = content.Rows().emplace_back();
        const std::int32_t cells = _mergedReaders->ReadBitLong();
        checkCount(cells, TableNewerCellBits, *_objectReader, "cells");
        for (std::int32_t c = 0; c < cells; ++c) {
            // This reference points into a growing list. It stays valid through readTableCell
            // because that method adds only to the cell template's own lists, and it is not used
            // after the next cell is added.
            TableCellTemplate& cellTemplate = cadTemplate.CadTableCellTemplates.emplace_back();
            // The template finds its cell by row and position, not by address, as row.Cells is not
            // reserved and may move its cells while it grows. The third cell of the second row
            // gets RowIndex 1 and CellIndex 2.
            cellTemplate.RowIndex = static_cast<std::size_t>(r);
            cellTemplate.CellIndex = row.Cells.size();
            // The cell is filled as a local and moved into the row once it is complete. This works
            // because readTableCell leaves no pointer to the cell or its parts in the template.
            Entities::TableParts::Cell cell;
            readTableCell(cell, cellTemplate);
            row.Cells.push_back(std::move(cell));
        }
        // A row's own custom data, style and height come after its cells, so they can be reached
        // only when each cell has been read to its exact end.
        row.CustomData = _mergedReaders->ReadBitLong();
        readCustomDataEntries(row.CustomDataCollection);
        readTableComponentStyle(row, cadTemplate);
        row.Height = _mergedReaders->ReadBitDouble();
    }

    const std::int32_t fields = _mergedReaders->ReadBitLong();
    // The fields are bare handles, so their count is measured against the handle stream, where one
    // handle takes at least a byte, and not against the main stream.
    checkCount(fields, 8, *_handlesReader, "fields");
    for (std::int32_t i = 0; i < fields; ++i) cadTemplate.FieldHandles.push_back(_mergedReaders->HandleReference());

    // This override applies to the content as a whole. Its template is kept by cadTemplate and
    // refers into the content, so the text style and border line type handles collected by
    // readCellStyle are still there after this method returns.
    cadTemplate.CellStyleTemplate = std::make_unique<CadCellStyleTemplate>(content.CellStyleOverride);
    readCellStyle(*cadTemplate.CellStyleTemplate);

    // The four indexes are stored as they come: top, left, bottom, right. They are not compared
    // here with the number of rows and columns read above.
    const std::int32_t merged = _mergedReaders->ReadBitLong();
    checkCount(merged, TableRangeBits, *_objectReader, "merged cell ranges");
    for (std::int32_t i = 0; i < merged; ++i) {
        Entities::TableParts::CellRange range;
        range.TopRowIndex = _mergedReaders->ReadBitLong();
        range.LeftColumnIndex = _mergedReaders->ReadBitLong();
        range.BottomRowIndex = _mergedReaders->ReadBitLong();
        range.RightColumnIndex = _mergedReaders->ReadBitLong();
        content.MergedCellRanges().push_back(range);
    }
    cadTemplate.StyleHandle = handleReference();
}

// These two reads are what the 2 + 2 bit minimum in readCustomDataEntries rests on; a change here
// has to be matched there.
void DwgObjectReader::readCustomTableData(Entities::TableParts::CustomDataEntry& entry) {
    entry.Name = _mergedReaders->ReadVariableText();
    readCadValue(entry.Value);
}

// Reads one cell of the newer layout. Values go into the cell, handles and the style id into
// cellTemplate. The contents come before the cell's style, and the optional geometry block comes
// last.
void DwgObjectReader::readTableCell(Entities::TableParts::Cell& cell, TableCellTemplate& cellTemplate) {
    cell.StateFlags = static_cast<Entities::TableParts::TableCellStateFlags>(_mergedReaders->ReadBitLong());
    cell.ToolTip = _mergedReaders->ReadVariableText();
    cell.CustomData = _mergedReaders->ReadBitLong();
    readCustomDataEntries(cell.CustomDataCollection);

    // Only the value 1 means linked data. In that case a handle and three longs follow; the longs
    // are dropped but must be read to reach the content count.
    cell.HasLinkedData = _mergedReaders->ReadBitLong() == 1;
    if (cell.HasLinkedData) {
        cellTemplate.ValueHandle = _mergedReaders->HandleReference();
        _mergedReaders->ReadBitLong();
        _mergedReaders->ReadBitLong();
        _mergedReaders->ReadBitLong();
    }

    const std::int32_t contents = _mergedReaders->ReadBitLong();
    checkCount(contents, 2 + 2 + 2, *_objectReader, "cell contents");
    for (std::int32_t i = 0; i < contents; ++i) {
        auto& contentTemplate = cellTemplate.ContentTemplates.emplace_back();
        // The index is taken before the content is added, so it equals the position that the
        // content is about to get: 0 for the first, 1 for the second. An index is needed because
        // the contents may move as the list grows and the whole cell is moved later.
        contentTemplate.ContentIndex = cell.Contents.size();
        readTableCellContent(cell.Contents.emplace_back(), contentTemplate);
    }

    // The cell's own style: its text style and border line types stay unbound.
    CadCellStyleTemplate styleTemplate(cell.StyleOverride);
    readCellStyle(styleTemplate);
    cellTemplate.StyleId = _mergedReaders->ReadBitLong();

    // A nonzero value announces a further block. Within it the flag for the geometry comes before
    // a handle and the geometry after that handle, so the flag is held in a variable while the
    // handle is read.
    if (_mergedReaders->ReadBitLong() != 0) {
        _mergedReaders->ReadBitLong();
        _mergedReaders->ReadBitDouble();
        _mergedReaders->ReadBitDouble();
        const std::int32_t hasGeometry = _mergedReaders->ReadBitLong();
        cellTemplate.UnknownHandle = handleReference();
        if (hasGeometry != 0) {
            // The geometry is optional and must be created before it can be filled by reference.
            // Without the flag it stays empty, which differs from a geometry of zeros.
            cell.Geometry.emplace();
            readCellContentGeometry(*cell.Geometry);
        }
    }
}

// Reads one content of a cell: its type, the one payload that the type calls for, then the
// attributes and the format. A cell may hold several contents, each with its own template for
// handles.
void DwgObjectReader::readTableCellContent(Entities::TableParts::CellContent& content,
                                           CadTableEntityTemplate::CadTableCellContentTemplate& contentTemplate) {
    using Entities::TableParts::TableCellContentType;
    content.ContentType = static_cast<TableCellContentType>(_mergedReaders->ReadBitLong());
    switch (content.ContentType) {
        case TableCellContentType::Value:
            readCadValue(content.CadValue);
            break;
        case TableCellContentType::Field:
            contentTemplate.FieldHandle = handleReference();
            break;
        case TableCellContentType::Block:
            contentTemplate.BlockRecordHandle = handleReference();
            break;
        // For other types no payload is read, and the attribute count is expected right after the
        // type.
        default:
            break;
    }
    const std::int32_t attributes = _mergedReaders->ReadBitLong();
    checkCount(attributes, 2 + 2, *_objectReader, "cell attributes");
    for (std::int32_t i = 0; i < attributes; ++i) {
        // The handle and the text are read in statements of their own, since C++ does not fix the
        // order in which the arguments of a call are evaluated. The dropped long after the text is
        // also part of each attribute.
        const std::uint64_t attDef = handleReference();
        std::string text = _mergedReaders->ReadVariableText();
        _mergedReaders->ReadBitLong();
        contentTemplate.AttTemplates.emplace_back(attDef, std::move(text));
    }
    // When the flag is zero the format takes no further space, and content.Format keeps its
    // initial values.
    content.Format.HasData = _mergedReaders->ReadBitShortAsBool();
    if (content.Format.HasData) {
        CellContentFormatTemplate formatTemplate(content.Format);
        readCellContentFormat(formatTemplate, content.Format);
    }
}

// The block has a fixed shape: two points, four doubles and a long, without counts or version
// differences. The order of these lines is the order in the stream.
void DwgObjectReader::readCellContentGeometry(Entities::TableParts::CellContentGeometry& geometry) {
    geometry.DistanceTopLeft = _mergedReaders->Read3BitDouble();
    geometry.DistanceCenter = _mergedReaders->Read3BitDouble();
    geometry.ContentWidth = _mergedReaders->ReadBitDouble();
    geometry.ContentHeight = _mergedReaders->ReadBitDouble();
    geometry.Width = _mergedReaders->ReadBitDouble();
    geometry.Height = _mergedReaders->ReadBitDouble();
    geometry.Flags = _mergedReaders->ReadBitLong();
}

// Reads the grid of files before R2010: the counts, all column widths, all row heights, the style
// handle, then the cells row by row. After them come four groups of table overrides, each opened
// by one bit; a clear bit means that the group takes no more space.
void DwgObjectReader::readTableOlderLayout(CadTableEntityTemplate& cadTemplate) {
    Entities::TableEntity& table = *cadTemplate.Table();
    table.ValueFlag = _mergedReaders->ReadBitShort();
    table.HorizontalDirection = _mergedReaders->Read3BitDouble();
    const std::int32_t columns = _mergedReaders->ReadBitLong();
    const std::int32_t rows = _mergedReaders->ReadBitLong();
    // Each column has at least a width and each row a height, both bit doubles, which gives the
    // minimum of 2 bits per item.
    checkCount(columns, TableDoubleBits, *_objectReader, "columns");
    checkCount(rows, TableDoubleBits, *_objectReader, "rows");
    // Every cell of the grid has data of its own: a grid that the record cannot hold is refused
    // before anything is allocated for it (the product is checked without overflow).
    const std::int64_t left = static_cast<std::int64_t>(_size) * 8 - _objectReader->PositionInBits();
    // A cell takes at least 19 bits. With 2000 bits left and 10 columns, 2000 / 19 gives 105 and
    // 105 / 10 gives 10, so 10 rows pass and 11 are refused. Dividing twice avoids the product of
    // rows and columns, and the test for zero columns avoids a division by zero.
    if (columns != 0 && rows > left / TableOlderCellBits / columns) {
        throw DwgException("The record lists " + std::to_string(rows) + " rows of " + std::to_string(columns) +
                           " cells, more than it can hold");
    }

    table.Columns().reserve(static_cast<std::size_t>(columns));
    for (std::int32_t i = 0; i < columns; ++i) table.Columns().emplace_back().Width = _mergedReaders->ReadBitDouble();
    table.Rows().reserve(static_cast<std::size_t>(rows));
    for (std::int32_t i = 0; i < rows; ++i) table.Rows().emplace_back().Height = _mergedReaders->ReadBitDouble();
    // The style handle lies between the row heights and the first cell, so it cannot be moved
    // below the loop.
    cadTemplate.StyleHandle = handleReference();

    for (std::size_t r = 0; r < table.Rows().size(); ++r) {
        auto& row = table.Rows()[r];
        row.Cells.reserve(static_cast<std::size_t>(columns));
        for (std::int32_t c = 0; c < columns; ++c) {
            // Templates are added row by row: with 3 columns, the cell at row 1 and column 2 gets
            // the sixth template added here. The indexes stored in it tie it to its cell.
            TableCellTemplate& cellTemplate = cadTemplate.CadTableCellTemplates.emplace_back();
            cellTemplate.RowIndex = r;
            cellTemplate.CellIndex = row.Cells.size();
            readTableCellData(row.Cells.emplace_back(), cellTemplate);
        }
    }

    if (_mergedReaders->ReadBit()) {
        auto overrides = std::make_shared<Objects::TableStyle>();
        // The content and the local pointer share one style object, so what is set through
        // overrides below also shows in the content.
        table.Content().StyleOverride = overrides;
        const std::int32_t flags = _mergedReaders->ReadBitLong();
        // The flags tell which values are present, and they follow in rising bit order. Flags of
        // 0x5 mean one bit for SuppressTitle and then one short. Values without a target here are
        // read and dropped, so that the next group starts at the right place.
        if (flags & 0x1) overrides->SuppressTitle = _mergedReaders->ReadBit();
        if (flags & 0x4) _mergedReaders->ReadBitShort();
        if (flags & 0x8) _mergedReaders->ReadBitDouble();
        if (flags & 0x10) _mergedReaders->ReadBitDouble();
        for (const std::int32_t bit : {0x20, 0x40, 0x80}) {
            if (flags & bit) _mergedReaders->ReadCmColor(R2004Pre);
        }
        for (const std::int32_t bit : {0x100, 0x200, 0x400}) {
            if (flags & bit) _mergedReaders->ReadBit();
        }
        for (const std::int32_t bit : {0x800, 0x1000, 0x2000}) {
            if (flags & bit) _mergedReaders->ReadCmColor(R2004Pre);
        }
        for (const std::int32_t bit : {0x4000, 0x8000, 0x10000}) {
            if (flags & bit) _mergedReaders->ReadBitShort();
        }
        for (const std::int32_t bit : {0x20000, 0x40000, 0x80000}) {
            // These handles are not kept, but each one present must still be taken from the handle
            // stream, or the handles after it would be assigned wrongly.
            if (flags & bit) handleReference();
        }
        for (const std::int32_t bit : {0x100000, 0x200000, 0x400000}) {
            if (flags & bit) _mergedReaders->ReadBitDouble();
        }
    }
    if (_mergedReaders->ReadBit()) {
        const std::int32_t flags = _mergedReaders->ReadBitLong();
        // The loop tests 18 bits, from 1 to 0x20000, and reads one colour for each set bit. Flags
        // of 0x5 therefore take two colours. The two groups below walk the same bits with shorts
        // in place of colours.
        for (std::int32_t bit = 1; bit <= 0x20000; bit <<= 1) {
            if (flags & bit) _mergedReaders->ReadCmColor(R2004Pre);
        }
    }
    if (_mergedReaders->ReadBit()) {
        const std::int32_t flags = _mergedReaders->ReadBitLong();
        for (std::int32_t bit = 1; bit <= 0x20000; bit <<= 1) {
            if (flags & bit) _mergedReaders->ReadBitShort();
        }
    }
    if (_mergedReaders->ReadBit()) {
        const std::int32_t flags = _mergedReaders->ReadBitLong();
        for (std::int32_t bit = 1; bit <= 0x20000; bit <<= 1) {
            if (flags & bit) _mergedReaders->ReadBitShortAsBool();
        }
    }
}

// Reads one cell of the older layout: a fixed head, data that depend on the type, optional style
// overrides and, from R2007 on, a value at the end. The fixed head and the overrides bit are what
// TableOlderCellBits adds up, so that sum must follow any change here.
void DwgObjectReader::readTableCellData(Entities::TableParts::Cell& cell, TableCellTemplate& cellTemplate) {
    cell.Type = static_cast<Entities::TableParts::CellType>(_mergedReaders->ReadBitShort());
    cell.EdgeFlags = _mergedReaders->ReadByte();
    cell.MergedValue = _mergedReaders->ReadBit() ? 1 : 0;
    cell.AutoFit = _mergedReaders->ReadBit();
    cell.BorderWidth = _mergedReaders->ReadBitLong();
    cell.BorderHeight = _mergedReaders->ReadBitLong();
    cell.Rotation = _mergedReaders->ReadBitDouble();
    cellTemplate.ValueHandle = handleReference();

    if (cell.Type == Entities::TableParts::CellType::Text) {
        // Text is stored in place only before R2007 and only when the handle is null. With a
        // handle there is no text to read here, and from R2007 on the value comes at the end of
        // the cell.
        if (*cellTemplate.ValueHandle == 0 && !R2007Plus) {
            auto& content = cell.Contents.emplace_back();
            content.CadValue.ValueType = CadValueType::String;
            content.CadValue.SetValue(_mergedReaders->ReadVariableText());
        }
    } else if (cell.Type == Entities::TableParts::CellType::Block) {
        cell.BlockScale = _mergedReaders->ReadBitDouble();
        // The bit tells whether attributes follow; when it is clear there is not even a count.
        if (_mergedReaders->ReadBit()) {
            const std::int16_t count = _mergedReaders->ReadBitShort();
            checkCount(count, 2 + 2, *_objectReader, "block attributes");
            for (std::int16_t i = 0; i < count; ++i) {
                const std::uint64_t handle = handleReference();
                // A short lies between the handle and the text of each attribute. It is dropped,
                // yet without this read the text would start too early.
                _mergedReaders->ReadBitShort();
                cellTemplate.AttributeHandles.emplace_back(handle, _mergedReaders->ReadVariableText());
            }
        }
    }

    if (_mergedReaders->ReadBit()) {
        const std::int32_t flags = _mergedReaders->ReadBitLong();
        // This byte follows the flags whenever the overrides bit is set, even if no flag is.
        cell.VirtualEdgeFlag = _mergedReaders->ReadByte();
        auto& style = cell.StyleOverride;
        // Each flag adds one value, in the order of these lines. Flags of 0x21 mean an alignment
        // followed directly by a text height.
        if (flags & 0x1) style.CellAlignment = static_cast<Objects::CellAlignmentType>(_mergedReaders->ReadBitShort());
        if (flags & 0x2) style.IsFillColorOn = _mergedReaders->ReadBit();
        if (flags & 0x4) style.BackgroundColor = _mergedReaders->ReadCmColor(R2004Pre);
        if (flags & 0x8) style.ContentColor = _mergedReaders->ReadCmColor(R2004Pre);
        if (flags & 0x10) cellTemplate.TextStyleOverrideHandle = handleReference();
        if (flags & 0x20) style.TextHeight = _mergedReaders->ReadBitDouble();
        // Ties each edge to its two flags; the weight flag is the colour flag shifted left by
        // four, as 0x40 and 0x400 for the top. The order of the entries matters: the stream goes
        // edge by edge through top, right, bottom and left, not through all colours first.
        const struct {
            Objects::TableStyle::CellBorder* Border;
            std::int32_t ColorBit;
            std::int32_t WeightBit;
        } borders[] = {{&style.TopBorder, 0x40, 0x400},
                       {&style.RightBorder, 0x80, 0x800},
                       {&style.BottomBorder, 0x100, 0x1000},
                       {&style.LeftBorder, 0x200, 0x2000}};
        for (const auto& border : borders) {
            if (flags & border.ColorBit) border.Border->Color = _mergedReaders->ReadCmColor(R2004Pre);
            if (flags & border.WeightBit) {
                border.Border->LineWeight = static_cast<LineWeightType>(_mergedReaders->ReadBitShort());
                border.Border->IsInvisible = !_mergedReaders->ReadBitShortAsBool();
            }
        }
    }

    if (R2007Plus) {
        // From R2007 on every cell ends with a dropped long and a value, whatever its type, so a
        // block cell gets a content entry too.
        _mergedReaders->ReadBitLong();
        readCadValue(cell.Contents.emplace_back().CadValue);
    }
}

}  // namespace Draftel::IO::DWG

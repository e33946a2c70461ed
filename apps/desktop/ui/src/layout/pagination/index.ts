export type { LaidOutBlock, PageRecord, PaginationResult, TableSlice, TableSliceRow } from './pageRecord'
export { paginate, pageLimitWarning, type PaginationOutcome } from './paginate'
export { paginateSection, ROW_TOLERANCE, MAX_SECTION_PAGES } from './paginateSection'
export { autoTextWidth, blockWidth, fitFactor, lineWidths, textHeight } from './textMeasure'
export { blockHeight, tableHeight } from './blockMetrics'
export { fitScale, lineCount, type TextBox } from './textBox'
export {
  cellLinesNeeded,
  dataRowHeight,
  gridRowHeights,
  headerPlainText,
  repeatPartWidth,
  scaledColumnWidths,
  spacerHeights,
  spacerRowHeight,
} from './tableMetrics'
export { dataRows, isDataTable, shownRows } from './dataRows'
export { clearMeasureCaches } from './caches'

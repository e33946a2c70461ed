import { sanitiseRichHtml } from '../richtext/sanitise'
import { normaliseAttributeValues } from './attributes'
import { asNumber, asText, clamp, isPlainObject, nonNegative, oneOf, type PlainObject } from './coerce'
import { normaliseFontScale } from './fontScale'
import {
  normaliseCellBorders,
  normaliseCellFills,
  normaliseCellFlow,
  normaliseCellNames,
  normaliseCellTextStyles,
  normaliseDividerStyles,
  normaliseFillCellTypes,
  normaliseMerges,
  normaliseRowHeights,
  normaliseRowSpacers,
  normaliseRows,
  objectOrNull,
} from './tableNormalise'
import { FILL_TYPES, TEXT_ALIGNS, VERTICAL_ALIGNS } from './keywords'
import type { BlockRecord } from './types'

const TEXT_KEYS = [
  'id', 'name', 'text', 'color', 'fontFamily', 'bgColor', 'bgPattern', 'borderColor',
  'shape', 'shapeFill', 'shapeStroke', 'bind', 'jsonData',
] as const

const NON_NEGATIVE_KEYS = ['borderRadius', 'shapeStrokeWidth', 'outerBorderWidth'] as const

const BOX_KEYS = ['x', 'y', 'w', 'h'] as const

/** Font-size keys that must stay positive numbers; absent means the default size. */
const FONT_SIZE_KEYS = ['fontSize'] as const


/**
 * Brings one block read from a file (or made anywhere else) into the form the
 * editor relies on. Changes the record in place and returns it; keys it does
 * not know are left as they are.
 */
export function normaliseBlock(record: unknown): BlockRecord {
  if (!isPlainObject(record)) throw new TypeError('图块数据无效：内容不是图块记录。')
  const b = record as PlainObject

  for (const key of TEXT_KEYS) b[key] = asText(b[key])
  b.text = sanitiseRichHtml(b.text as string)
  if (b.kind === '' || typeof b.kind !== 'string') b.kind = 'text'
  b.props = normaliseAttributeValues(b.props)
  for (const key of NON_NEGATIVE_KEYS) b[key] = nonNegative(b[key])
  normaliseBox(b)

  if (typeof b.shapeAdjustment !== 'number' || !Number.isFinite(b.shapeAdjustment)) delete b.shapeAdjustment
  if (!oneOf(b.align, TEXT_ALIGNS)) b.align = 'left'
  if (!oneOf(b.valign, VERTICAL_ALIGNS)) b.valign = 'top'
  b.fontScaleX = normaliseFontScale(b.fontScaleX)
  b.fontScaleY = normaliseFontScale(b.fontScaleY)
  if (!oneOf(b.cellAlign, TEXT_ALIGNS)) b.cellAlign = ''
  b.layout = b.layout === 'float' ? 'float' : 'flow'
  // Stored files without padding have always been laid out with 0; keep them where they were.
  b.padding = typeof b.padding === 'number' && Number.isFinite(b.padding) ? b.padding : 0

  normaliseKindRecords(b)

  b.outlineLevel = clamp(Math.round(asNumber(b.outlineLevel, 0)), 0, 4)
  if (typeof b.styleId !== 'string' || b.styleId === '') delete b.styleId
  b.fixedHeight = b.fixedHeight === true
  b.parentId = typeof b.parentId === 'string' && b.parentId !== '' ? b.parentId : null
  if (b.kind === 'group') {
    b.x = 0
    b.y = 0
    b.w = 0
    b.h = 0
  }

  normaliseTableKeys(b)
  normaliseFillKeys(b)
  return b as BlockRecord
}

function normaliseBox(b: PlainObject): void {
  for (const key of BOX_KEYS) b[key] = asNumber(b[key], 0)
  if ('rotation' in b) {
    const rotation = asNumber(b.rotation, Number.NaN)
    if (Number.isNaN(rotation)) delete b.rotation
    else b.rotation = rotation
  }
  for (const key of FONT_SIZE_KEYS) {
    if (!(key in b)) continue
    const size = asNumber(b[key], 0)
    if (size > 0) b[key] = size
    else delete b[key]
  }
}

function normaliseKindRecords(b: PlainObject): void {
  if ('drawing' in b) {
    if (isPlainObject(b.drawing)) {
      const d = b.drawing
      d.md5 = asText(d.md5)
      d.name = asText(d.name)
      d.imageMd5 = asText(d.imageMd5)
      d.quality = asNumber(d.quality, 0)
    } else b.drawing = null
  }
  if ('image' in b) {
    if (isPlainObject(b.image)) {
      b.image.md5 = asText(b.image.md5)
      b.image.name = asText(b.image.name)
    } else b.image = null
  }
  if ('ref' in b) {
    if (isPlainObject(b.ref)) {
      b.ref.kind = asText(b.ref.kind) || 'var'
      b.ref.key = asText(b.ref.key)
    } else b.ref = null
  }
}

function normaliseTableKeys(b: PlainObject): void {
  if (b.kind === 'table' || 'rows' in b) b.rows = normaliseRows(b.rows, sanitiseRichHtml)
  // Column widths are lengths like the box; a text or garbage entry would poison the layout sums.
  if (Array.isArray(b.colWidths)) b.colWidths = b.colWidths.map((width) => nonNegative(width))
  const rows = Array.isArray(b.rows) ? (b.rows as string[][]) : []
  const rowCount = rows.length
  const colCount = rowCount > 0 ? rows[0].length : 0

  b.rowHeights = normaliseRowHeights(b.rowHeights, rowCount)
  b.rowSpacers = normaliseRowSpacers(b.rowSpacers, rowCount)
  if (b.textFlow !== true) delete b.textFlow

  b.cellFlow = normaliseCellFlow(b.cellFlow)
  b.cellFills = normaliseCellFills(b.cellFills)
  b.cellPatterns = objectOrNull(b.cellPatterns)
  b.cellBorders = normaliseCellBorders(b.cellBorders)
  b.dividerStyles = normaliseDividerStyles(b.dividerStyles)
  b.cellTextStyles = normaliseCellTextStyles(b.cellTextStyles)
  if ('merges' in b) b.merges = normaliseMerges(b.merges, rowCount, colCount)
}

function normaliseFillKeys(b: PlainObject): void {
  if (!oneOf(b.fillType, FILL_TYPES)) b.fillType = null
  if (b.fillAllowEmpty !== false) delete b.fillAllowEmpty
  if (typeof b.allowPlace !== 'boolean') delete b.allowPlace
  b.cellNames = normaliseCellNames(b.cellNames)
  b.fillCellTypes = normaliseFillCellTypes(b.fillCellTypes)
}

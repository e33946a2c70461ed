import type { LaidOutBlock } from '../layout/pagination/pageRecord'
import { DEFAULT_PATTERN_COLOR, paintBackgroundPattern } from '../layout/backgroundPattern'
import type { RichPaintContext } from '../layout/richPaint'
import { colLineWidth, dividerStyleAt, rowLineWidth, sameSpan } from '../table'
import { paintGridLine, type DeviceGrid } from './gridLine'
import type { PaintTarget } from './paintNodes'
import { paintTableCell } from './tableCell'
import { tableGeometry, type TableGeometry } from './tableGeometry'

const DEFAULT_LINE_MM = 0.26

const positive = (v: unknown): number => (typeof v === 'number' && Number.isFinite(v) && v > 0 ? v : 0)

function paintBackground(target: PaintTarget, laid: LaidOutBlock, g: TableGeometry, w: number, h: number, mmpx: (mm: number) => number): void {
  const t = laid.block
  const radius = mmpx(positive(t.borderRadius))
  const corner = radius > 0 ? { cornerRadius: radius } : {}
  if (t.bgPattern) {
    target.add({ tag: 'Rect', x: 0, y: 0, width: w, height: h, fill: '#ffffff', ...corner })
    paintBackgroundPattern(target, { x: 0, y: 0, w, h }, t.bgPattern, t.bgColor || DEFAULT_PATTERN_COLOR, radius, mmpx, g.frame)
  } else {
    target.add({ tag: 'Rect', x: 0, y: 0, width: w, height: h, fill: t.bgColor || '#ffffff', ...corner })
  }
}

function paintCellFills(target: PaintTarget, laid: LaidOutBlock, g: TableGeometry, mmpx: (mm: number) => number): void {
  const t = laid.block
  const rows = g.rows.length
  const inner = Math.max(0, mmpx(positive(t.borderRadius)) - g.frame)
  for (const span of g.spans.spans) {
    const key = `${span.r}:${span.c}`
    const fill = t.cellFills?.[key]
    const pattern = t.cellPatterns?.[key]
    if (!fill && !pattern) continue
    const x = g.colX[span.c]
    const y = g.rowTop[span.r]
    const last = Math.min(rows, span.r + span.rowSpan) - 1
    const width = g.colX[Math.min(g.cols, span.c + span.colSpan)] - x
    const height = g.rowTop[last] + g.rowH[last] - y
    const top = span.r === 0
    const bottom = last === rows - 1
    const left = span.c === 0
    const right = span.c + span.colSpan >= g.cols
    const corners: [number, number, number, number] = [
      top && left ? inner : 0,
      top && right ? inner : 0,
      bottom && right ? inner : 0,
      bottom && left ? inner : 0,
    ]
    const corner = corners.some((r) => r > 0) ? { cornerRadius: corners } : {}
    target.add({ tag: 'Rect', x, y, width, height, fill: pattern ? '#ffffff' : fill, ...corner })
    if (pattern) paintBackgroundPattern(target, { x, y, w: width, h: height }, pattern, fill || DEFAULT_PATTERN_COLOR, Math.max(...corners), mmpx)
  }
}

function paintGrid(target: PaintTarget, laid: LaidOutBlock, g: TableGeometry, mmpx: (mm: number) => number, device?: DeviceGrid): void {
  const t = laid.block
  const rows = g.rows.length
  const uniform = g.frame > 0
  const defaultColour = t.borderColor || '#333'
  const lineOf = (style: { width?: number; color?: string; style?: string } | undefined, edge: number) => ({
    width: mmpx(positive(style?.width) || edge || DEFAULT_LINE_MM),
    color: style?.color || defaultColour,
    style: style?.style,
  })

  for (let i = uniform ? 1 : 0; i <= (uniform ? rows - 1 : rows); i++) {
    const inner = i > 0 && i < rows
    for (let c = 0; c < g.cols; c++) {
      const oneMerge = inner && sameSpan(g.spans.get(i - 1, c), g.spans.get(i, c))
      const style = inner && !oneMerge ? dividerStyleAt(g.grid, 'h', i, c, c) : undefined
      const edge = rowLineWidth(g.grid, i, c)
      if (edge <= 0 && !style) continue
      const line = lineOf(style, edge)
      const [x0, x1] = [g.colX[c], g.colX[c + 1]]
      paintGridLine(target, x0, g.rowTop[i], x1, g.rowTop[i], line.width, line.color, line.style, device)
      if (i > 0 && g.spacer[i - 1] > 0) {
        const y = g.rowTop[i - 1] + g.rowH[i - 1]
        paintGridLine(target, x0, y, x1, y, line.width, line.color, line.style, device)
      }
    }
  }
  for (let j = uniform ? 1 : 0; j <= (uniform ? g.cols - 1 : g.cols); j++) {
    const inner = j > 0 && j < g.cols
    for (let r = 0; r < rows; r++) {
      const oneMerge = inner && sameSpan(g.spans.get(r, j - 1), g.spans.get(r, j))
      const style = inner && !oneMerge ? dividerStyleAt(g.grid, 'v', j, r, r) : undefined
      const edge = colLineWidth(g.grid, r, j)
      if (edge <= 0 && !style) continue
      const line = lineOf(style, edge)
      paintGridLine(target, g.colX[j], g.rowTop[r], g.colX[j], g.rowTop[r + 1], line.width, line.color, line.style, device)
    }
  }
}

function paintTexts(ctx: RichPaintContext, target: PaintTarget, laid: LaidOutBlock, g: TableGeometry, origin: { x: number; y: number }): void {
  const t = laid.block
  const rows = g.rows.length
  const bottomOf = (r: number) => g.rowTop[r] + g.rowH[r]
  const slice = laid.tableSlice
  if (!slice) {
    for (const span of g.spans.spans) {
      const last = Math.min(rows, span.r + span.rowSpan) - 1
      const x = g.colX[span.c]
      const box = { x, y: g.rowTop[span.r], w: g.colX[Math.min(g.cols, span.c + span.colSpan)] - x, h: bottomOf(last) - g.rowTop[span.r] }
      paintTableCell(ctx, target, t, g.rows[span.r]?.[span.c] ?? '', box, { styleRow: span.r, col: span.c, pageRef: laid.pageRef }, origin)
    }
    return
  }
  const header = g.rows[0] ?? []
  const headerLast = Math.min(rows, Math.max(1, slice.headerSpan)) - 1
  for (const span of g.spans.spans) {
    if (span.r !== 0) continue
    const x = g.colX[span.c]
    const box = { x, y: g.rowTop[0], w: g.colX[Math.min(g.cols, span.c + span.colSpan)] - x, h: bottomOf(headerLast) - g.rowTop[0] }
    paintTableCell(ctx, target, t, header[span.c] ?? '', box, { styleRow: 0, col: span.c, sliceRowPx: g.rowH[0], pageRef: laid.pageRef }, origin)
  }
  slice.rows.forEach((row, i) => {
    const at = Math.min(rows - 1, Math.max(0, row.at))
    const last = Math.min(rows, at + Math.max(1, row.span)) - 1
    const styleRow = Math.min(i + 1, rows - 1)
    for (let c = 0; c < g.cols; c++) {
      const box = { x: g.colX[c], y: g.rowTop[at], w: g.colX[c + 1] - g.colX[c], h: bottomOf(last) - g.rowTop[at] }
      paintTableCell(ctx, target, t, row.cells[c] ?? '', box, { styleRow, col: c, sliceRowPx: g.rowH[at], pageRef: laid.pageRef }, origin)
    }
  })
}

/**
 * The outer frame's box and width. On a device grid its outer edges move to the nearest whole device
 * pixels and its width covers whole pixels, so the frame is as sharp as the grid lines inside it.
 */
function frameBox(w: number, h: number, frame: number, device?: DeviceGrid) {
  if (!device || !(device.px > 0)) return { x: 0, y: 0, width: w, height: h, strokeWidth: frame }
  const { px, origin } = device
  const snap = (at: number, offset: number) => Math.round((offset + at) / px) * px - offset
  const x = snap(0, origin.x)
  const y = snap(0, origin.y)
  return { x, y, width: snap(w, origin.x) - x, height: snap(h, origin.y) - y, strokeWidth: Math.max(1, Math.round(frame / px)) * px }
}

/**
 * A table in its own pixel box: background, cell fills, the uniform outer
 * frame (or outer grid lines when the edges differ), the grid lines in their
 * divider styles, then the cell texts.
 */
export function paintTableBlock(
  ctx: RichPaintContext,
  target: PaintTarget,
  laid: LaidOutBlock,
  w: number,
  h: number,
  origin: { x: number; y: number },
): void {
  const g = tableGeometry(laid, w, h, ctx.mmpx)
  if (!g) return
  paintBackground(target, laid, g, w, h, ctx.mmpx)
  paintCellFills(target, laid, g, ctx.mmpx)
  // On screen, lines of an unturned, unmirrored table land on whole device pixels (a turned one has
  // no such grid to land on).
  const plain = Math.abs((Number(laid.block.rotation) || 0) % 360) < 0.0001 && !laid.block.flipX && !laid.block.flipY
  const device = ctx.devicePx && plain ? { px: ctx.devicePx, origin } : undefined
  if (g.frame > 0) {
    const radius = ctx.mmpx(positive(laid.block.borderRadius))
    target.add({
      tag: 'Rect', ...frameBox(w, h, g.frame, device),
      stroke: laid.block.borderColor || '#333', strokeAlign: 'inside',
      ...(radius > 0 ? { cornerRadius: radius } : {}),
    })
  }
  paintGrid(target, laid, g, ctx.mmpx, device)
  paintTexts(ctx, target, laid, g, origin)
}

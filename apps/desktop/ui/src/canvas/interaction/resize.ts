// The resize handle of drawing, image and table blocks: free for tables and images (edges snap to
// neighbours), proportional for drawings; never past the page's right edge.
import type { BlockRecord } from '../../model/types'
import { roundTo } from '../../model/coerce'
import { entryBox, rotationOf, type FlowEntry } from './flowEntries'
import { snapAxis } from './snapping'

const RESIZE_SNAP_MM = 1.6

export interface ResizeProposal {
  patch: Partial<BlockRecord>
  guidesX: number[]
  guidesY: number[]
}

/** Whether the primary selected block carries the resize handle. */
export function hasResizeHandle(b: BlockRecord): boolean {
  return (b.kind === 'drawing' || b.kind === 'image' || b.kind === 'table') && b.locked !== true
}

/** Pointer travel (mm) turned into the block's own frame. */
export function travelInFrame(b: BlockRecord, dx: number, dy: number): { kw: number; kh: number } {
  const a = (-rotationOf(b) * Math.PI) / 180
  return { kw: dx * Math.cos(a) - dy * Math.sin(a), kh: dx * Math.sin(a) + dy * Math.cos(a) }
}

function neighbourEdges(entries: readonly FlowEntry[], entry: FlowEntry): { xs: number[]; ys: number[] } {
  const xs: number[] = []
  const ys: number[] = []
  for (const e of entries) {
    if (e.lb.block.id === entry.lb.block.id || e.lb.block.kind === 'group' || Math.abs(e.topMm - entry.topMm) > 1e-6) continue
    const b = entryBox(e)
    xs.push(b.x, b.x + b.w / 2, b.x + b.w)
    ys.push(b.y, b.y + b.h / 2, b.y + b.h)
  }
  return { xs, ys }
}

const scaleList = (list: unknown, f: number): number[] | undefined =>
  Array.isArray(list) && list.length > 0 ? list.map((v) => roundTo(Number(v) * f, 2)) : undefined

/** The patch for a resize handle dragged by (dx, dy) mm from the press. */
export function resizeProposal(entries: readonly FlowEntry[], entry: FlowEntry, dx: number, dy: number, keepRatio = false): ResizeProposal {
  const b = entry.lb.block
  const w0 = entry.lb.w
  const h0 = entry.lb.h
  const { kw, kh } = travelInFrame(b, dx, dy)
  const maxW = Math.max(20, entry.page.w - entry.lb.x)
  if (b.kind === 'drawing') {
    const t = (kw * w0 + kh * h0) / (w0 * w0 + h0 * h0 || 1)
    const w = Math.min(Math.max(10, w0 * (1 + t)), Math.max(10, entry.page.w - entry.lb.x))
    return { patch: { w: roundTo(w, 1), h: roundTo((w * h0) / (w0 || 1), 1) }, guidesX: [], guidesY: [] }
  }
  let w = Math.max(20, w0 + kw)
  let h = Math.max(6, h0 + kh)
  const box = entryBox(entry)
  const near = neighbourEdges(entries, entry)
  const sx = snapAxis(box.x + w, 0, near.xs, RESIZE_SNAP_MM, true)
  const sy = snapAxis(box.y + h, 0, near.ys, RESIZE_SNAP_MM, true)
  if (sx.guide !== null) w = Math.max(20, w + sx.shift)
  if (sy.guide !== null) h = Math.max(6, h + sy.shift)
  let guideY = sy.guide
  const r = h0 / (w0 || 1)
  const byWidth = () => {
    w = Math.max(w, 20, 6 / r)
    h = w * r
  }
  if (keepRatio && r > 0) {
    // Shift keeps the starting ratio: a guide on one axis lets that axis drive, both let the width.
    if (sx.guide !== null) {
      byWidth()
      guideY = null
    } else if (sy.guide !== null) {
      h = Math.max(h, 6, 20 * r)
      w = h / r
    } else if (w * r >= h) byWidth()
    else {
      h = Math.max(h, 6, 20 * r)
      w = h / r
    }
  }
  if (w > maxW) {
    w = maxW
    if (keepRatio && r > 0) h = w * r
  }
  const patch: Partial<BlockRecord> = { w: roundTo(w, 1), h: roundTo(h, 1) }
  if (b.kind === 'table') {
    const rows = scaleList(b.rowHeights, h / (h0 || 1))
    if (rows) patch.rowHeights = rows
    else if (Array.isArray(b.rows) && b.rows.length > 0) patch.rowHeight = roundTo(h / b.rows.length, 2)
    const cols = scaleList(b.colWidths, w / (w0 || 1))
    if (cols) patch.colWidths = cols
  }
  return { patch, guidesX: sx.guide === null ? [] : [sx.guide], guidesY: guideY === null ? [] : [guideY] }
}

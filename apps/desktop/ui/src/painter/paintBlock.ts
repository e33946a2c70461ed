import type { LaidOutBlock } from '../layout/pagination/pageRecord'
import type { PaintContext, PaintOptions } from './paintContext'
import { childTarget, type PaintNode, type PaintTarget } from './paintNodes'
import { paintBlockFrame } from './blockFrame'
import { paintDrawingBlock, paintImageBlock } from './mediaBlocks'
import { paintShapeBlock } from './shapeBlock'
import { paintTableBlock } from './tableBlock'
import { paintTextBlock } from './textBlock'

/** A laid-out block and the page corner it is painted from, in mm. */
export interface PaintEntry {
  laid: LaidOutBlock
  topMm: number
  leftMm: number
}

/** A rectangle a fill-place clip lets the block show through, page-local mm. */
interface ClipRect {
  x: number
  y: number
  w: number
  h: number
}

const FLIP_EPS = 0.0005

/** The scale a mirror angle gives along its axis: 1 unflipped, -1 mirrored, 0 edge-on. */
export function flipFactor(angle: unknown): number {
  const a = typeof angle === 'number' && Number.isFinite(angle) ? ((angle % 360) + 360) % 360 : 0
  return Math.cos((a * Math.PI) / 180)
}

function clipRects(laid: LaidOutBlock): ClipRect[] | null {
  const clip = laid.placeClip
  if (!Array.isArray(clip)) return null
  return clip.filter(
    (r): r is ClipRect => !!r && [r.x, r.y, r.w, r.h].every((v: unknown) => typeof v === 'number' && Number.isFinite(v)),
  )
}

const r2 = (v: number): string => String(Math.round(v * 100) / 100)

/** Each rectangle a closed subpath, for a mask. */
export function clipPath(rects: ClipRect[], mmpx: (mm: number) => number, leftMm: number, topMm: number): string {
  return rects
    .map((r) => `M${r2(mmpx(leftMm + r.x))} ${r2(mmpx(topMm + r.y))}h${r2(mmpx(r.w))}v${r2(mmpx(r.h))}h${r2(-mmpx(r.w))}Z`)
    .join(' ')
}

/**
 * Option boxes are recorded unturned; a rotated block's boxes carry its turn
 * about the block's corner so that presses can be turned back onto them.
 */
function turnedHits(ctx: PaintContext, box: { x: number; y: number }, rotation: number): PaintContext {
  const record = ctx.optionHit
  if (!record || !rotation) return ctx
  const turn = { x: box.x, y: box.y, deg: rotation }
  return { ...ctx, optionHit: (hit) => record({ ...hit, turn }) }
}

/** The block's frame and content in a group at (x, y) with its rotation. */
function paintBody(
  ctx: PaintContext,
  target: PaintTarget,
  laid: LaidOutBlock,
  box: { x: number; y: number; w: number; h: number },
  rotation: number,
  hits: boolean,
  options: PaintOptions,
): void {
  const block = laid.block
  const kind = block.kind || 'text'
  if (kind === 'group') return
  const children: PaintNode[] = []
  const into = childTarget(children)
  const own = hits ? turnedHits(ctx, box, rotation) : { ...ctx, optionHit: undefined }
  const origin = { x: box.x, y: box.y }
  if (kind !== 'table') paintBlockFrame(into, block, box.w, box.h, ctx.mmpx)
  if (kind === 'table') paintTableBlock(own, into, laid, box.w, box.h, origin)
  else if (kind === 'drawing') paintDrawingBlock(own, into, block, box.w, box.h)
  else if (kind === 'image') paintImageBlock(own, into, block, box.w, box.h)
  else if (kind === 'shape') {
    if (options.shapes) paintShapeBlock(own, into, block, box.w, box.h)
  } else paintTextBlock(own, into, laid, box.w, box.h, origin, hits)
  if (children.length === 0) return
  target.add({ tag: 'Group', x: box.x, y: box.y, ...(rotation ? { rotation } : {}), children })
}

/**
 * One block: mirrored when flipped (an outer group at the block's place and
 * rotation, an inner one scaled by the flip factors), cut to its fill places
 * when it has some.
 */
export function paintBlock(ctx: PaintContext, target: PaintTarget, entry: PaintEntry, options: PaintOptions = {}): void {
  const { laid, topMm, leftMm } = entry
  const block = laid.block
  const box = { x: ctx.mmpx(leftMm + laid.x), y: ctx.mmpx(topMm + laid.y), w: ctx.mmpx(laid.w), h: ctx.mmpx(laid.h) }
  const rotation = ctx.spinOf(block)?.rotation ?? 0
  const fx = flipFactor(block.flipX)
  const fy = flipFactor(block.flipY)
  const flipped = Math.abs(fx - 1) > FLIP_EPS || Math.abs(fy - 1) > FLIP_EPS

  const clip = clipRects(laid)
  let dest = target
  if (clip) {
    if (options.print) return
    target.add({
      tag: 'Group', x: box.x, y: box.y, ...(rotation ? { rotation } : {}),
      children: [{
        tag: 'Rect', x: 0, y: 0, width: box.w, height: box.h,
        fill: 'rgba(144,147,153,0.06)', stroke: '#a8abb2', strokeWidth: 1, dashPattern: [5, 4],
      }],
    })
    // A block outside every fill place shows only its placeholder.
    if (clip.length === 0) return
    if (rotation === 0 && !flipped) {
      const masked: PaintNode[] = [{ tag: 'Path', path: clipPath(clip, ctx.mmpx, leftMm, topMm), fill: '#000', mask: true }]
      target.add({ tag: 'Group', children: masked })
      dest = childTarget(masked)
    }
  }

  if (!flipped) {
    paintBody(ctx, dest, laid, box, rotation, true, options)
    return
  }
  const inner: PaintNode[] = []
  paintBody(ctx, childTarget(inner), laid, { x: 0, y: 0, w: box.w, h: box.h }, 0, false, options)
  dest.add({
    tag: 'Group',
    x: box.x,
    y: box.y,
    ...(rotation ? { rotation } : {}),
    children: [
      // Keeps the block's bounds even when a flip factor is 0.
      { tag: 'Rect', x: 0, y: 0, width: box.w, height: box.h, fill: '#fff', opacity: 0.001 },
      { tag: 'Group', x: (box.w * (1 - fx)) / 2, y: (box.h * (1 - fy)) / 2, scaleX: fx, scaleY: fy, children: inner },
    ],
  })
}

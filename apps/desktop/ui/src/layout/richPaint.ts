import { paintBackgroundPattern } from './backgroundPattern'
import { layoutRichText } from './richLayout'
import type { CircleBox, FieldFrame, OptionMark, Rect, RichLayoutResult, TextSegment } from './richLayoutTypes'
import { listTarget, type SceneNode, type SceneTarget } from './scene'

/** The caller's scale: millimetres and points to pixels, the zoom, and where option areas go. */
export interface RichPaintContext {
  mmpx: (mm: number) => number
  ptpx: (pt: number) => number
  scale: number
  /**
   * On screen: one device pixel in page pixels. Thin grid lines are then drawn whole device pixels
   * wide on whole device pixels, so they show at full colour instead of smeared over two faint ones.
   */
  devicePx?: number
  /** Receives clickable option areas in the caller's page pixels. */
  optionHit?: (hit: { x: number; y: number; w: number; h: number; ref: string; option: string; turn?: { x: number; y: number; deg: number } }) => void
}

/** The target group's own position on the page, so hits can be reported in page pixels. */
export interface PaintOrigin {
  x: number
  y: number
}

export interface RichFont {
  /** pt */
  fontSize: number
  fontFamily: string
  /** mm */
  letterSpacing?: number
  bold?: boolean
  italic?: boolean
  underline?: boolean
  strikethrough?: boolean
  align?: string
  color?: string
}

export interface RichPaintOptions {
  valign?: 'top' | 'middle' | 'bottom'
  /** Line height factor or CSS value. */
  lineHeight?: number | string
  whiteSpace?: 'normal' | 'pre-wrap' | 'nowrap'
  fontScale?: number
  /** A lone form field fills the box height. */
  fillField?: boolean
}

const overlapY = (a: Rect, b: Rect): number => Math.max(0, Math.min(a.y + a.h, b.y + b.h) - Math.max(a.y, b.y))
const overlapArea = (a: Rect, b: Rect): number =>
  overlapY(a, b) * Math.max(0, Math.min(a.x + a.w, b.x + b.w) - Math.max(a.x, b.x))
const middle = (r: Rect): number => r.y + r.h / 2

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b)
  const mid = Math.floor(sorted.length / 2)
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2
}

function paintFrame(out: SceneTarget, frame: FieldFrame, d: number, scale: number): void {
  const t = Math.max(1, Math.round(scale))
  const y = frame.y + d
  if (frame.border === 'underline') {
    out.add({ tag: 'Rect', x: frame.x, y: y + frame.h - t, width: frame.w, height: t, fill: frame.color })
    return
  }
  const inset = (a: number): SceneNode => ({
    tag: 'Rect',
    x: frame.x + a,
    y: y + a,
    width: Math.max(0, frame.w - 2 * a),
    height: Math.max(0, frame.h - 2 * a),
    stroke: frame.color,
    strokeWidth: t,
    ...(frame.border === 'round' ? { cornerRadius: frame.radius } : {}),
    ...(frame.border === 'dashed' ? { dashPattern: [Math.max(2, Math.round(3 * scale)), Math.max(2, Math.round(2 * scale))] } : {}),
  })
  out.add(inset(t / 2))
  if (frame.border === 'double') out.add(inset(t / 2 + t + Math.max(1, Math.round(scale))))
}

function paintMark(out: SceneTarget, mark: OptionMark, d: number): void {
  const filled = mark.on && (mark.kind === 'square' || mark.kind === 'circle')
  const size = Math.max(1, mark.h * (filled ? 0.84375 : 0.7625))
  const x = mark.x + (mark.w - size) / 2
  const y = mark.y + d + (mark.h - size) / 2
  const strokeWidth = Math.max(0.6, 0.085 * mark.h)
  const round = mark.kind.startsWith('circle')
  const look = filled ? { fill: mark.color } : { stroke: mark.color, strokeWidth }
  out.add(round ? { tag: 'Ellipse', x, y, width: size, height: size, ...look } : { tag: 'Rect', x, y, width: size, height: size, ...look })
  if (!mark.on || filled) return
  if (mark.kind.endsWith('-dot')) {
    const dot = Math.max(1, 0.325 * mark.h)
    const dx = mark.x + (mark.w - dot) / 2
    const dy = mark.y + d + (mark.h - dot) / 2
    out.add(round ? { tag: 'Ellipse', x: dx, y: dy, width: dot, height: dot, fill: mark.color } : { tag: 'Rect', x: dx, y: dy, width: dot, height: dot, fill: mark.color })
  } else if (mark.kind.endsWith('-check')) {
    const at = (fx: number, fy: number) => [mark.x + fx * mark.w, mark.y + d + fy * mark.h]
    out.add({ tag: 'Line', points: [...at(0.275, 0.5125), ...at(0.43, 0.67), ...at(0.73, 0.35)], stroke: mark.color, strokeWidth })
  }
}

function paintCircle(out: SceneTarget, circle: CircleBox, layout: RichLayoutResult, d: number, ctx: RichPaintContext, fontColor: string): void {
  const others = layout.segs.filter((s) => s.circleKey === null)
  const beside = others.filter((s) => overlapY(s, circle) > 0)
  let centre: number
  if (beside.length > 0) centre = median(beside.map(middle))
  else if (others.length > 0) centre = middle(others.reduce((best, s) => (Math.abs(middle(s) - middle(circle)) < Math.abs(middle(best) - middle(circle)) ? s : best)))
  else centre = middle(circle)
  const stroke = Math.max(1, ctx.mmpx(0.2))
  const top = centre - circle.h / 2 + d
  const color = circle.color || fontColor
  out.add({
    tag: 'Ellipse',
    x: circle.x + stroke / 2,
    y: top + stroke / 2,
    width: Math.max(0, circle.w - stroke),
    height: Math.max(0, circle.h - stroke),
    stroke: color,
    strokeWidth: stroke,
  })
  const digits = layout.segs.filter((s) => s.circleKey === circle.key)
  if (digits.length === 0) return
  const text = digits.map((s) => s.text).join('')
  const size = Math.min(digits[0].fontSize, Math.max(1, (0.84 * circle.w) / Math.max(1, 0.55 * [...text].length)))
  out.add({
    tag: 'Text',
    x: circle.x,
    y: top,
    width: circle.w,
    height: circle.h,
    text,
    fontFamily: digits[0].family,
    fontSize: size,
    fontWeight: digits[0].fontWeight,
    fill: digits[0].color || color,
    textAlign: 'center',
    verticalAlign: 'middle',
    textWrap: 'none',
    lineHeight: circle.h,
  })
}

function segmentNode(seg: TextSegment, d: number, font: RichFont): SceneNode {
  return {
    tag: 'Text',
    x: seg.x,
    y: seg.y + d,
    width: seg.w + 1,
    height: seg.h,
    text: seg.text,
    fontFamily: seg.family ? `${seg.family}, SimSun, serif` : font.fontFamily,
    fontSize: seg.fontSize,
    fontWeight: seg.fontWeight,
    italic: seg.italic,
    fill: seg.color || font.color || '#111',
    textAlign: 'left',
    verticalAlign: 'middle',
    textWrap: 'none',
    lineHeight: seg.h,
    ...(seg.letterSpacing ? { letterSpacing: seg.letterSpacing } : {}),
  }
}

/**
 * Lays rich text out at the box's width and rebuilds it in the target from
 * scene primitives: highlights, patterned and framed form fields, option
 * marks, circled numbers and one text node per segment with its own
 * underline and strike-through bars.
 */
export function paintRichText(
  ctx: RichPaintContext,
  target: SceneTarget,
  html: string,
  box: Rect,
  font: RichFont,
  options: RichPaintOptions = {},
  origin: PaintOrigin = { x: 0, y: 0 },
): RichLayoutResult {
  const lineHeight = options.lineHeight ?? 1.45
  const layout = layoutRichText(html, {
    width: Math.max(1, box.w),
    fontFamily: font.fontFamily,
    fontSize: ctx.ptpx(font.fontSize),
    fontWeight: font.bold ? 700 : 400,
    italic: !!font.italic,
    color: font.color || '#111',
    lineHeight: String(lineHeight),
    align: font.align || 'left',
    letterSpacing: ctx.mmpx(font.letterSpacing ?? 0),
    whiteSpace: options.whiteSpace ?? 'normal',
    scale: ctx.scale,
    fontScale: options.fontScale ?? 1,
    fillFieldH: options.fillField ? box.h : undefined,
  })
  if (layout.segs.length === 0 && layout.boxes.length === 0 && layout.bgs.length === 0 && layout.marks.length === 0) return layout

  const valign = options.valign ?? 'middle'
  const d =
    valign === 'middle' ? Math.max(0, (box.h - layout.height) / 2) : valign === 'bottom' ? Math.max(0, box.h - layout.height) : 0
  // Everything is painted in the box's coordinates, shifted into place by one group.
  const children: SceneNode[] = []
  const out = listTarget(children)

  for (const bg of layout.bgs) {
    out.add({ tag: 'Rect', x: bg.x, y: bg.y + d, width: bg.w, height: bg.h, fill: bg.color, ...(bg.radius ? { cornerRadius: bg.radius } : {}) })
  }
  for (const shade of layout.shades) {
    paintBackgroundPattern(out, { x: shade.x, y: shade.y + d, w: shade.w, h: shade.h }, shade.pattern, shade.color, 0, ctx.mmpx)
  }
  for (const frame of layout.boxes) paintFrame(out, frame, d, ctx.scale)
  for (const mark of layout.marks) paintMark(out, mark, d)
  for (const circle of layout.circles) paintCircle(out, circle, layout, d, ctx, font.color || '#111')
  if (ctx.optionHit) {
    for (const hit of layout.hits) {
      ctx.optionHit({ x: origin.x + box.x + hit.x, y: origin.y + box.y + hit.y + d, w: hit.w, h: hit.h, ref: hit.ref, option: hit.option })
    }
  }

  const roundFrames = layout.boxes.filter((f) => f.border === 'round' && f.radius > 0)
  const clips = new Map<FieldFrame, SceneNode[]>()
  for (const seg of layout.segs) {
    if (seg.circleKey !== null) continue
    const node = segmentNode(seg, d, font)
    let frame: FieldFrame | null = null
    let most = 0
    for (const f of roundFrames) {
      const area = overlapArea(seg, f)
      if (area > most) {
        most = area
        frame = f
      }
    }
    if (frame) {
      let inner = clips.get(frame)
      if (!inner) {
        inner = []
        clips.set(frame, inner)
        out.add({ tag: 'Box', x: frame.x, y: frame.y + d, width: frame.w, height: frame.h, overflow: 'hide', cornerRadius: frame.radius, children: inner })
      }
      inner.push({ ...node, x: seg.x - frame.x, y: seg.y - frame.y } as SceneNode)
    } else {
      out.add(node)
    }
    const underline = seg.underline || !!font.underline
    const strike = seg.strikethrough || !!font.strikethrough
    if (underline || strike) {
      const a = Math.max(0.75 * ctx.scale, seg.fontSize / 20)
      const c = seg.y + d + (seg.h + 0.7 * seg.fontSize) / 2
      const fill = seg.color || font.color || '#111'
      if (underline) out.add({ tag: 'Rect', x: seg.x, y: c + 0.15 * seg.fontSize - a / 2, width: seg.w, height: a, fill })
      if (strike) out.add({ tag: 'Rect', x: seg.x, y: c - 0.35 * seg.fontSize - a / 2, width: seg.w, height: a, fill })
    }
  }
  target.add({ tag: 'Group', x: box.x, y: box.y, children })
  return layout
}

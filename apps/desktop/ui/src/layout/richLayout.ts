import { sanitiseRichHtml } from '../richtext/sanitise'
import { styleFormField } from '../fields'
import { BoundedCache } from './boundedCache'
import {
  emptyLayout,
  type BackgroundRect,
  type CircleBox,
  type FieldFrame,
  type FrameBorder,
  type MarkKind,
  type OptionHit,
  type OptionMark,
  type PatternRect,
  type Rect,
  type RichLayoutRequest,
  type RichLayoutResult,
  type TextSegment,
} from './richLayoutTypes'
import { PX_PER_MM, PX_PER_PT } from './units'

export type * from './richLayoutTypes'

const cache = new BoundedCache<RichLayoutResult>(300)

/** Segments of one line whose tops and heights differ by less than this share a segment. */
const SAME_LINE_PX = 0.6
const FRAME_BORDERS = new Set<FrameBorder>(['underline', 'box', 'round', 'dashed', 'double'])
const MARK_KINDS = new Set<MarkKind>(['square', 'circle', 'square-dot', 'circle-dot', 'square-check', 'circle-check'])

let layoutWorks: boolean | undefined

/**
 * True when this environment can lay HTML out: a document with ranges whose
 * elements get real boxes (DOM emulations without layout report zero sizes).
 */
export function richLayoutAvailable(): boolean {
  if (layoutWorks !== undefined) return layoutWorks
  if (typeof document === 'undefined' || !document.body || typeof document.createRange !== 'function') return false
  const probe = document.createElement('div')
  probe.style.cssText = 'position:fixed;left:-99999px;top:0;width:100px;height:10px;visibility:hidden'
  document.body.appendChild(probe)
  try {
    layoutWorks = probe.getBoundingClientRect().width > 0
  } finally {
    probe.remove()
  }
  return layoutWorks
}

export function clearRichLayoutCache(): void {
  cache.clear()
}

function cacheKey(html: string, r: RichLayoutRequest): string {
  return [
    html, r.width.toFixed(2), r.fontFamily, r.fontSize.toFixed(3), r.fontWeight, r.italic ? 1 : 0, r.color,
    r.lineHeight, r.align, r.letterSpacing, r.whiteSpace ?? 'normal', r.scale, r.fontScale ?? 1, r.fillFieldH ?? '',
  ].join('\u0001')
}

/**
 * Lays rich text out in a hidden element of the page and reads back where
 * every character, background, form-field frame, option mark and circled
 * number ended up. An empty text gives an empty result of height 0.
 */
export function layoutRichText(html: string, request: RichLayoutRequest): RichLayoutResult {
  if (!html) return emptyLayout(request.width)
  if (!richLayoutAvailable()) return emptyLayout(request.width)
  const key = cacheKey(html, request)
  return cache.getOrCompute(key, () => measure(html, request))
}

const px = (value: string): number => {
  const n = parseFloat(value)
  return Number.isFinite(n) ? n : 0
}

function visibleColour(colour: string): boolean {
  if (!colour || colour === 'transparent') return false
  const rgba = /^rgba\((.*)\)$/i.exec(colour.trim())
  if (!rgba) return true
  const parts = rgba[1].split(/[\s,/]+/).filter(Boolean)
  const alpha = parts.length >= 4 ? parseFloat(parts[3]) : 1
  return alpha > 0
}

function firstFamily(family: string): string {
  const first = family.split(',')[0]?.trim() ?? ''
  return first.replace(/^["']/, '').replace(/["']$/, '')
}

function buildProbe(html: string, r: RichLayoutRequest): HTMLDivElement {
  const el = document.createElement('div')
  const s = el.style
  s.position = 'fixed'
  s.left = '-99999px'
  s.top = '0px'
  s.visibility = 'hidden'
  s.pointerEvents = 'none'
  s.boxSizing = 'border-box'
  s.width = `${r.width}px`
  s.fontFamily = `${r.fontFamily}, SimSun, 宋体, serif`
  s.fontSize = `${r.fontSize}px`
  s.fontWeight = String(r.fontWeight)
  s.fontStyle = r.italic ? 'italic' : 'normal'
  s.color = r.color
  s.lineHeight = r.lineHeight
  s.textAlign = r.align
  s.whiteSpace = r.whiteSpace ?? 'normal'
  s.wordBreak = 'break-all'
  s.overflowWrap = 'anywhere'
  if (r.letterSpacing) s.letterSpacing = `${r.letterSpacing}px`
  // The text comes from a document; it is cleaned again before it enters the page.
  el.innerHTML = sanitiseRichHtml(html)

  const zoom = r.scale * (r.fontScale ?? 1)
  for (const node of el.querySelectorAll<HTMLElement>('[data-pt]')) {
    const pt = parseFloat(node.getAttribute('data-pt') ?? '')
    if (pt > 0) node.style.fontSize = `${pt * PX_PER_PT * zoom}px`
  }
  for (const node of el.querySelectorAll<HTMLElement>('[data-ls]')) {
    const mm = parseFloat(node.getAttribute('data-ls') ?? '')
    if (Number.isFinite(mm)) node.style.letterSpacing = `${mm * PX_PER_MM * zoom}px`
  }
  for (const field of el.querySelectorAll<HTMLElement>('.quon-form')) {
    styleFormField(field, 1, 1, r.fillFieldH ? { fillBox: true, boxHeight: r.fillFieldH } : undefined)
  }
  for (const tol of el.querySelectorAll<HTMLElement>('.quon-tolerance')) {
    Object.assign(tol.style, { display: 'inline-block', whiteSpace: 'nowrap', lineHeight: '1.2' })
  }
  for (const devs of el.querySelectorAll<HTMLElement>('.quon-tol-devs')) {
    Object.assign(devs.style, {
      display: 'inline-block',
      verticalAlign: 'baseline',
      marginLeft: `${Math.max(0.5, 0.08 * r.fontSize)}px`,
      fontSize: `${Math.max(4, 0.6 * r.fontSize)}px`,
      lineHeight: '1.1',
    })
  }
  for (const dev of el.querySelectorAll<HTMLElement>('.quon-tol-up, .quon-tol-down')) {
    Object.assign(dev.style, { display: 'block', whiteSpace: 'nowrap', lineHeight: '1.1' })
  }
  for (const sign of el.querySelectorAll<HTMLElement>('.quon-tol-sign')) {
    Object.assign(sign.style, { display: 'inline-block', width: '0.5em', textAlign: 'center' })
  }
  return el
}

/** Circled numbers need the probe's computed line height, so they are sized once it is in the page. */
function sizeCircles(el: HTMLElement, r: RichLayoutRequest): void {
  const circled = el.querySelectorAll<HTMLElement>('.quon-circled')
  if (circled.length === 0) return
  const lineHeight = px(getComputedStyle(el).lineHeight) || 1.45 * r.fontSize
  const c = Math.max(6, Math.min(1.3 * r.fontSize, 0.95 * lineHeight))
  const inner = Math.max(1, 0.84 * c)
  for (const node of circled) {
    const a = px(getComputedStyle(node).fontSize) || r.fontSize
    const n = Math.max(1, [...(node.textContent ?? '')].length)
    const estimate = 0.55 * n * a
    const u = estimate > inner ? inner / estimate : 1
    Object.assign(node.style, {
      whiteSpace: 'nowrap',
      display: 'inline-flex',
      alignItems: 'center',
      justifyContent: 'center',
      width: `${c}px`,
      height: `${c}px`,
      lineHeight: '1',
      verticalAlign: 'middle',
      fontSize: `${Math.max(4, a * Math.max(0.35, u))}px`,
    })
  }
}

function measure(html: string, r: RichLayoutRequest): RichLayoutResult {
  const el = buildProbe(html, r)
  document.body.appendChild(el)
  try {
    sizeCircles(el, r)
    return readBack(el, r)
  } finally {
    el.remove()
  }
}

function readBack(el: HTMLElement, r: RichLayoutRequest): RichLayoutResult {
  const origin = el.getBoundingClientRect()
  const rel = (rect: DOMRect): Rect => ({ x: rect.left - origin.left, y: rect.top - origin.top, w: rect.width, h: rect.height })
  const sized = (rect: DOMRect) => rect.width > 0 && rect.height > 0
  const rectsOf = (node: Element): Rect[] => [...node.getClientRects()].filter(sized).map(rel)

  const bgs: BackgroundRect[] = []
  for (const node of el.querySelectorAll<HTMLElement>('*')) {
    const style = getComputedStyle(node)
    if (!visibleColour(style.backgroundColor)) continue
    const radius = node.classList.contains('quon-form') ? px(style.borderTopLeftRadius) : 0
    for (const rect of rectsOf(node)) bgs.push({ ...rect, color: style.backgroundColor, radius })
  }

  const boxes: FieldFrame[] = []
  const fields: Rect[] = []
  const shades: PatternRect[] = []
  for (const field of el.querySelectorAll<HTMLElement>('.quon-form')) {
    const rects = rectsOf(field)
    fields.push(...rects)
    const border = (field.getAttribute('data-border') ?? 'none') as FrameBorder
    if (FRAME_BORDERS.has(border)) {
      const color = getComputedStyle(field).color
      const radius = px(field.style.borderRadius)
      for (const rect of rects) boxes.push({ ...rect, border, color, radius })
    }
    const shade = field.getAttribute('data-shade') ?? ''
    if (shade && !shade.startsWith('#')) for (const rect of rects) shades.push({ ...rect, pattern: shade, color: '#8c8c8c' })
  }

  const marks: OptionMark[] = []
  for (const mark of el.querySelectorAll<HTMLElement>('.quon-form-mark[data-mark]')) {
    const kind = mark.getAttribute('data-mark') as MarkKind
    if (!MARK_KINDS.has(kind)) continue
    const on = mark.getAttribute('data-mark-on') === '1'
    const color = getComputedStyle(mark).color
    for (const rect of rectsOf(mark)) marks.push({ ...rect, kind, on, color })
  }

  const hits: OptionHit[] = []
  for (const opt of el.querySelectorAll<HTMLElement>('[data-opt]')) {
    const ref = opt.getAttribute('data-opts') ?? ''
    const option = opt.getAttribute('data-opt') ?? ''
    for (const rect of rectsOf(opt)) hits.push({ ...rect, ref, option })
  }

  const circles: CircleBox[] = []
  const circleKeys = new Map<Element, number>()
  el.querySelectorAll('.quon-circled').forEach((node, key) => {
    circleKeys.set(node, key)
    const color = getComputedStyle(node).color
    for (const rect of rectsOf(node)) circles.push({ ...rect, key, color })
  })

  const segs = readSegments(el, r, rel, circleKeys)
  trimBackgrounds(bgs, segs)
  return { segs, bgs, boxes, fields, shades, marks, hits, circles, width: r.width, height: origin.height }
}

function decorationOf(node: Element | null, root: Element): { underline: boolean; strikethrough: boolean } {
  let underline = false
  let strikethrough = false
  for (let at = node; at; at = at.parentElement) {
    const line = getComputedStyle(at).textDecorationLine || getComputedStyle(at).textDecoration || ''
    if (line.includes('underline')) underline = true
    if (line.includes('line-through')) strikethrough = true
    if (at === root) break
  }
  return { underline, strikethrough }
}

function readSegments(
  el: HTMLElement,
  r: RichLayoutRequest,
  rel: (rect: DOMRect) => Rect,
  circleKeys: Map<Element, number>,
): TextSegment[] {
  const keepSpaces = r.whiteSpace === 'pre-wrap' || r.whiteSpace === 'nowrap'
  const segs: TextSegment[] = []
  const walker = document.createTreeWalker(el, NodeFilter.SHOW_TEXT)
  const range = document.createRange()
  for (let node = walker.nextNode() as Text | null; node; node = walker.nextNode() as Text | null) {
    const data = node.data
    if (!data || (!keepSpaces && data.trim() === '')) continue
    const parent = node.parentElement ?? el
    const style = getComputedStyle(parent)
    let circleKey: number | null = null
    for (let at: Element | null = parent; at && at !== el.parentElement; at = at.parentElement) {
      const key = circleKeys.get(at)
      if (key !== undefined) {
        circleKey = key
        break
      }
    }
    const base = {
      fontSize: px(style.fontSize),
      fontWeight: style.fontWeight,
      italic: style.fontStyle === 'italic' || style.fontStyle.startsWith('oblique'),
      ...decorationOf(parent, el),
      color: style.color,
      family: firstFamily(style.fontFamily),
      letterSpacing: style.letterSpacing === 'normal' ? 0 : px(style.letterSpacing),
      circleKey,
    }
    let current: TextSegment | null = null
    for (let i = 0; i < data.length; ) {
      const code = data.codePointAt(i) ?? 0
      const len = code > 0xffff ? 2 : 1
      const ch = data.slice(i, i + len)
      if (ch === '\n') {
        current = null
        i += len
        continue
      }
      range.setStart(node, i)
      range.setEnd(node, i + len)
      i += len
      const box = range.getBoundingClientRect()
      if (!(box.width > 0) || !(box.height > 0)) continue
      const rect = rel(box)
      if (current && Math.abs(rect.y - current.y) < SAME_LINE_PX && Math.abs(rect.h - current.h) < SAME_LINE_PX) {
        current.text += ch
        current.w = rect.x + rect.w - current.x
      } else {
        current = { text: ch, ...rect, ...base }
        segs.push(current)
      }
    }
  }
  return segs
}

/** A highlight ends at its text: shorten each background to the last segment that ends inside it. */
function trimBackgrounds(bgs: BackgroundRect[], segs: TextSegment[]): void {
  for (const bg of bgs) {
    const right = bg.x + bg.w
    let last: TextSegment | null = null
    for (const seg of segs) {
      const overlaps = seg.y < bg.y + bg.h && seg.y + seg.h > bg.y
      if (overlaps && seg.x < right) last = seg
    }
    if (!last) continue
    const end = last.x + last.w
    if (end > bg.x && end < right) bg.w = end - bg.x
  }
}

// Annotations drawn from their own data: leaders with arrowheads, multileaders (leader lines,
// landings and their text or block content) and geometric tolerance frames.
import { addFill, addPolyline, strokeOf, styleOf, type Context, type Reader, type Style } from './conversion'
import { addMtext, insertBlock, pointList } from './dxfEntities'
import type { DxfEntity } from './dxfPairs'
import { DEFAULT_DIMENSION_STYLE, type DimensionStyle } from './dxfTables'
import { stripMtextFormatting } from './dxfText'
import { apply, applyVector, clampedSpline, copyPoint, matrixScale, multiply, rotate, translate } from './geometry'
import { FONT_SIZE_PER_CAP_HEIGHT, estimateWidth } from './textLayout'
import type { HorizontalAlign, Point, VerticalAlign } from './types'

/** The dimension style an entity names (3), with the overrides of its "DSTYLE" extended data. */
export function dimensionStyleOf(entity: DxfEntity, reader: Reader): DimensionStyle {
  const named = reader.tables.dimensionStyles.get((entity.text(3) || 'STANDARD').toUpperCase())
  const style = { ...(named ?? reader.tables.dimensionStyles.get('STANDARD') ?? DEFAULT_DIMENSION_STYLE) }
  let inside = false
  for (let i = entity.start; i < entity.end; i++) {
    const code = entity.codeAt(i)
    if (code === 1000) inside = entity.valueAt(i).trim() === 'DSTYLE'
    else if (code === 1001) inside = false
    else if (inside && code === 1070 && i + 1 < entity.end) {
      const variable = Math.round(entity.numberAt(i, 0))
      if (variable === 341) {
        style.leaderArrow = entity.valueAt(i + 1).trim()
        continue
      }
      const value = entity.numberAt(i + 1, NaN)
      if (!Number.isFinite(value)) continue
      if (variable === 41) style.arrowSize = value
      else if (variable === 40) style.scale = value
      else if (variable === 140) style.textHeight = value
      else if (variable === 147) style.gap = value
    }
  }
  if (!(style.scale > 0)) style.scale = 1
  return style
}

/** A closed filled arrowhead with its tip at `tip`, pointing away from `from`, `size` long and a third as wide. */
function addArrowhead(tip: Point, from: Point, size: number, style: Style, context: Context, reader: Reader): void {
  const dx = tip.x - from.x
  const dy = tip.y - from.y
  const length = Math.hypot(dx, dy)
  if (!(size > 0) || length < 1e-12) return
  const ux = dx / length
  const uy = dy / length
  const bx = tip.x - ux * size
  const by = tip.y - uy * size
  const half = size / 6
  addFill([copyPoint(tip), { x: bx - uy * half, y: by + ux * half }, { x: bx + uy * half, y: by - ux * half }], style, context, reader)
}

/**
 * An arrowhead at `tip` pointing away from `from`, `size` long: the block whose record `blockHandle`
 * names (drawn at the tip, its x axis along the arrow, scaled by the size), else a closed filled one.
 */
function addArrow(tip: Point, from: Point, size: number, blockHandle: string | undefined, style: Style, context: Context, reader: Reader): void {
  const block = blockHandle && blockHandle !== '0' ? reader.blocksByOwner.get(blockHandle) : undefined
  if (!block) return addArrowhead(tip, from, size, style, context, reader)
  if (!(size > 0) || (tip.x === from.x && tip.y === from.y)) return
  insertBlock(block, tip, Math.atan2(tip.y - from.y, tip.x - from.x), { x: size, y: size }, style, context, reader)
}

/** A spline leader's curve: through its vertices, leaving and reaching its ends along its first and last sides. */
function splineThrough(vertices: Point[]): Point[] {
  const n = vertices.length - 1
  const side = (a: Point, b: Point) => ({ x: b.x - a.x, y: b.y - a.y })
  return clampedSpline(vertices, side(vertices[0], vertices[1]), side(vertices[n - 1], vertices[n]))
}

/** LEADER: its vertices (a curve through them for a spline leader, 72 = 1) and the style's arrowhead unless 71 is 0. */
export function leader(entity: DxfEntity, context: Context, reader: Reader): void {
  const style = styleOf(entity, context, reader)
  const vertices = pointList(entity, 10, 20)
  if (vertices.length < 2) return
  const points = Math.round(entity.num(72, 0)) === 1 && vertices.length > 2 ? splineThrough(vertices) : vertices.map(copyPoint)
  // The line is dashed as its line type says; the arrowhead stays whole.
  addPolyline(points, false, strokeOf(entity, context, reader), context, reader)
  if (Math.round(entity.num(71, 1)) !== 0) {
    const dimension = dimensionStyleOf(entity, reader)
    addArrow(vertices[0], vertices[1], dimension.arrowSize * dimension.scale, dimension.leaderArrow, style, context, reader)
  }
}

interface MultileaderLeader {
  landing: Point | null
  dogleg: Point | null
  doglegLength: number
  lines: Point[][]
}

interface MultileaderData {
  text: string
  textAt: Point
  textHeight: number
  textDirection: Point | null
  attachment: number
  arrowSize: number
  blockHandle: string
  blockAt: Point
  blockScale: Point
  blockRotation: number
  leaders: MultileaderLeader[]
  lineType: number
  dogleg: boolean
  topBlockHandle: string
  /** The arrowhead's block record (342), or empty for a closed filled one. */
  arrowHandle: string
}

/** Reads a multileader's context data ("CONTEXT_DATA{" ... "}") with its leaders and their lines. */
function readMultileader(entity: DxfEntity): MultileaderData {
  const data: MultileaderData = {
    text: '', textAt: { x: 0, y: 0 }, textHeight: 1, textDirection: null, attachment: 1, arrowSize: 0,
    blockHandle: '', blockAt: { x: 0, y: 0 }, blockScale: { x: 1, y: 1 }, blockRotation: 0,
    leaders: [], lineType: 1, dogleg: true, topBlockHandle: '', arrowHandle: '',
  }
  let level: 'top' | 'context' | 'leader' | 'line' = 'top'
  let current: MultileaderLeader | null = null
  let line: Point[] = []
  for (let i = entity.start; i < entity.end; i++) {
    const code = entity.codeAt(i)
    const raw = () => entity.valueAt(i)
    const num = () => entity.numberAt(i, 0)
    if (code === 300 && raw().trim() === 'CONTEXT_DATA{') level = 'context'
    else if (code === 301) level = 'top'
    else if (code === 302 && raw().trim() === 'LEADER{') {
      level = 'leader'
      current = { landing: null, dogleg: null, doglegLength: 0, lines: [] }
      data.leaders.push(current)
    } else if (code === 303) level = 'context'
    else if (code === 304 && raw().trim() === 'LEADER_LINE{') {
      level = 'line'
      line = []
      current?.lines.push(line)
    } else if (code === 305) level = 'leader'
    else if (level === 'line') {
      if (code === 10) line.push({ x: num(), y: 0 })
      else if (code === 20 && line.length > 0) line[line.length - 1].y = num()
    } else if (level === 'leader' && current) {
      if (code === 10) current.landing = { x: num(), y: 0 }
      else if (code === 20 && current.landing) current.landing.y = num()
      else if (code === 11) current.dogleg = { x: num(), y: 0 }
      else if (code === 21 && current.dogleg) current.dogleg.y = num()
      else if (code === 40) current.doglegLength = num()
    } else if (level === 'context') {
      if (code === 304) data.text = raw()
      else if (code === 12) data.textAt.x = num()
      else if (code === 22) data.textAt.y = num()
      else if (code === 13) data.textDirection = { x: num(), y: data.textDirection?.y ?? 0 }
      else if (code === 23) data.textDirection = { x: data.textDirection?.x ?? 0, y: num() }
      else if (code === 41) data.textHeight = num()
      else if (code === 140) data.arrowSize = num()
      else if (code === 171) data.attachment = num()
      else if (code === 341) data.blockHandle = raw().trim()
      else if (code === 15) data.blockAt.x = num()
      else if (code === 25) data.blockAt.y = num()
      else if (code === 16) data.blockScale.x = num()
      else if (code === 26) data.blockScale.y = num()
      else if (code === 46) data.blockRotation = num()
    } else if (level === 'top') {
      if (code === 170) data.lineType = Math.round(num())
      else if (code === 291) data.dogleg = Math.round(num()) !== 0
      else if (code === 344) data.topBlockHandle = raw().trim()
      else if (code === 342) data.arrowHandle = raw().trim()
    }
  }
  return data
}

/**
 * MULTILEADER: each leader line from its first vertex (with an arrowhead) through its vertices to its
 * leader's landing point, the landing (dogleg) from there, and the content: its MTEXT by the MTEXT
 * rules, or its block by the INSERT rules.
 */
export function multileader(entity: DxfEntity, context: Context, reader: Reader): void {
  const style = styleOf(entity, context, reader)
  const data = readMultileader(entity)
  for (const item of data.leaders) {
    if (data.lineType !== 0) {
      for (const vertices of item.lines) {
        const path = item.landing ? [...vertices, item.landing] : vertices
        if (path.length < 2) continue
        const points = data.lineType === 2 && path.length > 2 ? splineThrough(path) : path.map(copyPoint)
        addPolyline(points, false, style, context, reader)
        addArrow(path[0], path[1], data.arrowSize, data.arrowHandle, style, context, reader)
      }
    }
    if (data.dogleg && item.landing && item.dogleg && item.doglegLength > 0) {
      const { landing: l, dogleg: d } = item
      const end = { x: l.x + d.x * item.doglegLength, y: l.y + d.y * item.doglegLength }
      addPolyline([copyPoint(l), end], false, style, context, reader)
    }
  }
  if (data.text) {
    const direction = data.textDirection && (data.textDirection.x !== 0 || data.textDirection.y !== 0) ? data.textDirection : null
    addMtext(data.text, { x: data.textAt.x, y: data.textAt.y, height: data.textHeight, attachment: data.attachment, direction, angle: 0, style: '' }, style, context, reader)
  }
  const block = reader.blocksByOwner.get(data.blockHandle) ?? reader.blocksByOwner.get(data.topBlockHandle)
  if (block && (data.blockHandle || data.topBlockHandle) && !data.text) {
    const scaleX = data.blockScale.x || 1
    const scaleY = data.blockScale.y || 1
    insertBlock(block, data.blockAt, data.blockRotation, { x: scaleX, y: scaleY }, style, context, reader)
  }
}

/**
 * The symbols a CAD program shows for the letters of its GD&T font, as characters the usual fonts
 * hold: where the exact sign is rare in fonts (position, cylindricity, symmetry, total runout,
 * straightness) the nearest common one stands in.
 */
const GDT_SYMBOLS: Record<string, string> = {
  a: '∠', b: '⊥', c: '⏥', d: '⌓', e: '○', f: '∥', g: '⊘', h: '↗', i: '≡', j: '⊕', k: '⌒', l: 'Ⓛ', m: 'Ⓜ', n: 'Ø',
  p: 'Ⓟ', r: '◎', s: 'Ⓢ', t: '⇗', u: '—',
}
const GDT_RUN = /\{\\F[^;{}]*gdt[^;{}]*;([^{}]*)\}/gi

/** The rows of a tolerance frame: its text split at "^J" into rows and at "%%v" into boxes, empty boxes left out. */
export function toleranceRows(content: string): string[][] {
  return content
    .split(/\^J|\\P/)
    .map((row) =>
      row
        .split(/%%v/i)
        .map((box) => box.replace(GDT_RUN, (_, letters: string) => [...letters].map((c) => GDT_SYMBOLS[c.toLowerCase()] ?? c).join('')))
        .map((box) => stripMtextFormatting(box).text.replace(/\n/g, ' ').trim())
        .filter((box) => box !== ''),
    )
    .filter((row) => row.length > 0)
}

/**
 * TOLERANCE: the feature control frame at (10, 20) along (11, 21): rows of boxes, the first row's
 * left middle at the insertion point, each box around its text (symbol boxes square), text height and
 * gap from the dimension style.
 */
export function toleranceFrame(entity: DxfEntity, context: Context, reader: Reader): void {
  const rows = toleranceRows(entity.text(1))
  if (rows.length === 0) return
  const style = styleOf(entity, context, reader)
  const dimension = dimensionStyleOf(entity, reader)
  const h = dimension.textHeight * dimension.scale
  const gap = dimension.gap * dimension.scale
  const boxHeight = h + 2 * Math.abs(gap)
  const dx = entity.num(11, 1)
  const dy = entity.num(21, 0)
  const angle = dx === 0 && dy === 0 ? 0 : Math.atan2(dy, dx)
  const frame: Context = { ...context, matrix: [translate(entity.num(10), entity.num(20)), rotate(angle)].reduce(multiply, context.matrix) }
  rows.forEach((row, r) => {
    const top = boxHeight / 2 - r * boxHeight
    let x = 0
    for (const box of row) {
      const symbol = [...box].length === 1 && Object.values(GDT_SYMBOLS).includes(box)
      const width = symbol ? boxHeight : Math.max(boxHeight, estimateWidth(box) * h * FONT_SIZE_PER_CAP_HEIGHT + 2 * Math.abs(gap))
      const corners = [{ x, y: top }, { x: x + width, y: top }, { x: x + width, y: top - boxHeight }, { x, y: top - boxHeight }]
      addPolyline(corners, true, style, frame, reader)
      addPlainText(box, { x: x + width / 2, y: top - boxHeight / 2 }, h, 'center', 'middle', style, frame, reader)
      x += width
    }
  })
}

/** A one-line text placed in the context's coordinates, upright in them. */
function addPlainText(text: string, at: Point, height: number, horizontalAlign: HorizontalAlign, verticalAlign: VerticalAlign, style: Style, context: Context, reader: Reader): void {
  const direction = applyVector(context.matrix, 1, 0)
  reader.sink.add(
    {
      type: 'text', ...style, position: apply(context.matrix, at.x, at.y), height: height * matrixScale(context.matrix), widthFactor: 1,
      obliqueAngle: 0, horizontalAlign, verticalAlign, rotation: Math.atan2(direction.y, direction.x), style: 'Standard', text,
    },
    1,
  )
}

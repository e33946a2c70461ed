/** How a preset's single adjustment is shown and dragged on the canvas. */
export type AdjustmentKind = 'radius' | 'star' | 'arrow' | 'inset' | 'apex' | 'elbow' | 'tail'

export interface AdjustmentRange {
  label: string
  min: number
  max: number
  /** Default used while the block stores no finite value. */
  value: number
  kind: AdjustmentKind
}

export interface HandlePoint {
  x: number
  y: number
}

interface AdjustmentRule extends AdjustmentRange {
  matches: (name: string) => boolean
}

function oneOf(...names: string[]): (name: string) => boolean {
  const set = new Set(names)
  return (name) => set.has(name)
}

// The first rule that matches a name applies, so starBurst must precede the general star rule.
const RULES: readonly AdjustmentRule[] = [
  {
    matches: oneOf('roundRect', 'roundOneRect', 'roundDiagRect', 'topCornersRound', 'bottomCornersRound'),
    label: '圆角', min: 0, max: 0.5, value: 0.2, kind: 'radius',
  },
  { matches: oneOf('starBurst'), label: '爆炸尖角', min: 0, max: 0.5, value: 0.2, kind: 'star' },
  {
    matches: (name) => name.startsWith('star') || name.startsWith('seal') || name === 'irregularStar',
    label: '星形凹度', min: 0.16, max: 0.46, value: 0.42, kind: 'star',
  },
  {
    matches: oneOf('rightArrow', 'leftArrow', 'upArrow', 'downArrow', 'leftRightArrow', 'upDownArrow',
      'notchedRightArrow', 'pentagonArrow', 'stripedRightArrow', 'leftBraceArrow'),
    label: '箭头粗细', min: 0, max: 1, value: 0.32, kind: 'arrow',
  },
  {
    matches: oneOf('snipRect', 'snipRoundRect', 'bevelRect', 'bevel', 'trapezoid', 'parallelogram'),
    label: '斜切 / 倾斜', min: 0, max: 0.5, value: 0.18, kind: 'inset',
  },
  { matches: oneOf('triangle'), label: '顶点位置', min: 0, max: 1, value: 0.5, kind: 'apex' },
  { matches: oneOf('lineElbow', 'lineElbowArrow'), label: '折角位置', min: 0, max: 1, value: 0.52, kind: 'elbow' },
  {
    matches: (name) => name.startsWith('callout'),
    label: '标注尖端位置', min: 0.15, max: 0.8, value: 0.3, kind: 'tail',
  },
]

/** Arrows whose shaft runs vertically: their thickness is measured across the width. */
export const VERTICAL_ARROWS: ReadonlySet<string> = new Set(['upArrow', 'downArrow', 'upDownArrow'])

const SQUARE_INSET_NAMES = new Set(['snipRect', 'snipRoundRect', 'bevelRect'])

/** The adjustment a preset offers, or undefined when it has none. */
export function shapeAdjustmentRange(name: string): AdjustmentRange | undefined {
  const rule = RULES.find((candidate) => candidate.matches(name))
  if (!rule) return undefined
  return { label: rule.label, min: rule.min, max: rule.max, value: rule.value, kind: rule.kind }
}

function clamp(value: number, min: number, max: number): number {
  return Math.min(max, Math.max(min, value))
}

/** The adjustment actually drawn: the stored value when finite (else the default), kept in range; 0 without one. */
export function effectiveAdjustment(name: string, stored: unknown): number {
  const adjust = shapeAdjustmentRange(name)
  if (!adjust) return 0
  const value = typeof stored === 'number' && Number.isFinite(stored) ? stored : adjust.value
  return clamp(value, adjust.min, adjust.max)
}

function insetBase(name: string, w: number, h: number): number {
  return SQUARE_INSET_NAMES.has(name) ? Math.min(w, h) : w
}

/** Where the adjustment handle sits in a w by h box (origin top left), or undefined without an adjustment. */
export function adjustmentHandle(name: string, w: number, h: number, stored: unknown): HandlePoint | undefined {
  const adjust = shapeAdjustmentRange(name)
  if (!adjust) return undefined
  const a = effectiveAdjustment(name, stored)
  switch (adjust.kind) {
    case 'radius':
      return { x: Math.min(w, h) * a, y: 0 }
    case 'star':
      return { x: w * (0.5 + 0.48 * a), y: h / 2 }
    case 'arrow':
      return VERTICAL_ARROWS.has(name)
        ? { x: w / 2 + (w * a) / 2, y: 0.42 * h }
        : { x: 0.42 * w, y: h * (0.5 - a / 2) }
    case 'inset':
      return { x: insetBase(name, w, h) * a, y: 0 }
    case 'apex':
      return { x: w * a, y: 0 }
    case 'elbow':
      return { x: w / 2, y: h * a }
    case 'tail':
      return { x: w * a, y: 0.72 * h }
  }
}

/**
 * The adjustment for a handle dragged to (x, y). Lengths below 1 are divided by 1 so that a
 * collapsed box cannot produce an infinite value; the result always lies in the preset's range.
 */
export function adjustmentFromHandle(name: string, w: number, h: number, x: number, y: number): number {
  const adjust = shapeAdjustmentRange(name)
  if (!adjust) return 0
  const per = (length: number) => Math.max(1, length)
  let value: number
  switch (adjust.kind) {
    case 'radius':
      value = x / per(Math.min(w, h))
      break
    case 'star':
      value = (x / per(w) - 0.5) / 0.48
      break
    case 'arrow':
      // The handle sits on the shaft's edge, a × h / 2 from the middle line, so the distance
      // from the middle gives the thickness back directly.
      value = VERTICAL_ARROWS.has(name) ? (2 * (x - w / 2)) / per(w) : (2 * Math.abs(y - h / 2)) / per(h)
      break
    case 'inset':
      value = x / per(insetBase(name, w, h))
      break
    case 'apex':
    case 'tail':
      value = x / per(w)
      break
    case 'elbow':
      value = y / per(h)
      break
  }
  if (!Number.isFinite(value)) value = adjust.value
  return clamp(value, adjust.min, adjust.max)
}

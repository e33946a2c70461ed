/** What the rich-text layout is asked to lay out. Lengths in CSS pixels. */
export interface RichLayoutRequest {
  width: number
  fontFamily: string
  fontSize: number
  fontWeight: number | string
  italic: boolean
  color: string
  /** A CSS line-height value. */
  lineHeight: string
  align: string
  letterSpacing: number
  whiteSpace?: 'normal' | 'pre-wrap' | 'nowrap'
  /** Zoom. */
  scale: number
  /** Shrink factor of auto-fit text. */
  fontScale?: number
  /** Pixel height a lone form field fills. */
  fillFieldH?: number
}

export interface Rect {
  x: number
  y: number
  w: number
  h: number
}

export interface TextSegment extends Rect {
  text: string
  fontSize: number
  fontWeight: string
  italic: boolean
  underline: boolean
  strikethrough: boolean
  color: string
  family: string
  letterSpacing: number
  /** Index of the enclosing circled number, or null. */
  circleKey: number | null
}

export interface BackgroundRect extends Rect {
  color: string
  radius: number
}

export type FrameBorder = 'underline' | 'box' | 'round' | 'dashed' | 'double'

export interface FieldFrame extends Rect {
  border: FrameBorder
  color: string
  radius: number
}

export interface PatternRect extends Rect {
  pattern: string
  color: string
}

export type MarkKind = 'square' | 'circle' | 'square-dot' | 'circle-dot' | 'square-check' | 'circle-check'

export interface OptionMark extends Rect {
  kind: MarkKind
  on: boolean
  color: string
}

export interface OptionHit extends Rect {
  ref: string
  option: string
}

export interface CircleBox extends Rect {
  key: number
  color: string
}

/** Where everything of a laid-out rich text ended up, relative to its top-left corner. */
export interface RichLayoutResult {
  segs: TextSegment[]
  bgs: BackgroundRect[]
  boxes: FieldFrame[]
  fields: Rect[]
  shades: PatternRect[]
  marks: OptionMark[]
  hits: OptionHit[]
  circles: CircleBox[]
  width: number
  height: number
}

export function emptyLayout(width: number): RichLayoutResult {
  return { segs: [], bgs: [], boxes: [], fields: [], shades: [], marks: [], hits: [], circles: [], width, height: 0 }
}

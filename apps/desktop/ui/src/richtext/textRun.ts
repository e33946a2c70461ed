/** One piece of rich text with one style. */
export interface TextRun {
  /** A line feed stands for a line break. */
  text: string
  bold?: boolean
  italic?: boolean
  underline?: boolean
  strikethrough?: boolean
  /** CSS colour text. */
  color?: string
  /** Highlight colour (CSS colour text); never transparent. */
  bgColor?: string
  /** Points, one decimal. */
  fontSize?: number
  /** One family name without quotes. */
  fontFamily?: string
  /** Millimetres, two decimals. */
  letterSpacing?: number
}

/** CSS pixels per point and per millimetre. */
export const PT_PER_PX = 0.75
export const PX_PER_MM = 96 / 25.4

export function sameRunStyle(a: TextRun, b: TextRun): boolean {
  return (
    !!a.bold === !!b.bold &&
    !!a.italic === !!b.italic &&
    !!a.underline === !!b.underline &&
    !!a.strikethrough === !!b.strikethrough &&
    (a.color ?? '') === (b.color ?? '') &&
    (a.bgColor ?? '') === (b.bgColor ?? '') &&
    (a.fontFamily ?? '') === (b.fontFamily ?? '') &&
    (a.fontSize ?? 0) === (b.fontSize ?? 0) &&
    (a.letterSpacing ?? 0) === (b.letterSpacing ?? 0)
  )
}

import { ptToMm, pxToMm, PX_PER_PT } from './units'
import { reportSize } from '../shell/lifeProbe'

/** A font as text measurement sees it. `family` is a complete CSS family list. */
export interface MeasureFont {
  sizePt: number
  family: string
  bold?: boolean
  italic?: boolean
}

/**
 * Glyph widths for pagination. Pagination is a pure function of the document
 * and of this measurer; the painter's surface supplies the real one.
 */
export interface TextMeasurer {
  /** True when the widths come from a real rendering surface. */
  readonly exact: boolean
  /** Width of a piece of text in mm, letter spacing excluded. */
  textWidthMm(text: string, font: MeasureFont): number
  /** Width of one character in mm, letter spacing excluded. */
  charWidthMm(char: string, font: MeasureFont): number
}

/** Ideographs and full-width forms count a full em in the estimate. */
export function isWideChar(code: number): boolean {
  return (code >= 0x4e00 && code <= 0x9fa5) || (code >= 0xff00 && code <= 0xffef)
}

/**
 * The metric used where no canvas exists (tests in node, a web view without
 * 2D canvas): wide characters one em, others 0.6 em for pieces of text; single
 * characters count a full em each, which keeps wrapping on the safe side.
 */
export const estimateMeasurer: TextMeasurer = {
  exact: false,
  textWidthMm(text, font) {
    const em = ptToMm(font.sizePt)
    let width = 0
    for (const ch of text) width += isWideChar(ch.codePointAt(0) ?? 0) ? em : 0.6 * em
    return width
  },
  charWidthMm(_char, font) {
    return ptToMm(font.sizePt)
  },
}

interface Measuring2D {
  font: string
  measureText(text: string): { width: number }
}

export function cssFont(font: MeasureFont): string {
  const px = font.sizePt * PX_PER_PT
  return `${font.italic ? 'italic ' : ''}${font.bold ? 'bold ' : ''}${px}px ${font.family}`
}

/** Measures with a 2D canvas context created once by the caller. */
export function canvasMeasurer(context: Measuring2D): TextMeasurer {
  let currentFont = ''
  const charWidths = new Map<string, number>()
  const width = (text: string, font: MeasureFont): number => {
    const css = cssFont(font)
    if (css !== currentFont) {
      context.font = css
      currentFont = css
    }
    return pxToMm(context.measureText(text).width)
  }
  return {
    exact: true,
    textWidthMm: width,
    charWidthMm(char, font) {
      const key = `${cssFont(font)}\u0000${char}`
      let w = charWidths.get(key)
      if (w === undefined) {
        if (charWidths.size >= 20000) charWidths.clear()
        w = width(char, font)
        charWidths.set(key, w)
      }
      return w
    },
  }
}

function createSurfaceContext(): Measuring2D | null {
  try {
    if (typeof OffscreenCanvas !== 'undefined') {
      const ctx = new OffscreenCanvas(1, 1).getContext('2d')
      if (ctx && typeof ctx.measureText === 'function') return ctx
    }
    if (typeof document !== 'undefined' && typeof document.createElement === 'function') {
      const ctx = document.createElement('canvas').getContext('2d')
      if (ctx && typeof ctx.measureText === 'function') {
        // Some DOM emulations hand out a context whose measurements are all 0.
        ctx.font = '16px serif'
        if (ctx.measureText('M').width > 0) return ctx
      }
    }
  } catch {
    // No usable canvas: fall through to the estimate.
  }
  return null
}

let active: TextMeasurer | null = null

/** The measurer pagination uses; the surface's canvas when there is one. */
export function getTextMeasurer(): TextMeasurer {
  if (!active) {
    const ctx = createSurfaceContext()
    active = ctx ? canvasMeasurer(ctx) : estimateMeasurer
  }
  return active
}

/** Replaces the measurer (null: detect again on next use). Caches that depend on it must be cleared. */
export function setTextMeasurer(measurer: TextMeasurer | null): void {
  active = measurer
  for (const listener of measurerListeners) listener()
}

const measurerListeners = new Set<() => void>()
reportSize('measurer listeners', () => measurerListeners.size)

/** Lets measurement caches drop their entries when the measurer changes. */
export function onMeasurerChange(listener: () => void): void {
  measurerListeners.add(listener)
}

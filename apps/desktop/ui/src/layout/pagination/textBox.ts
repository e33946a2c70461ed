import { ptToMm } from '../units'
import { getTextMeasurer, type MeasureFont } from '../textMeasurer'
import { fitCache, lineCountCache } from './caches'

/** A text in a box, as line counting and shrink-to-fit see it. */
export interface TextBox {
  text: string
  /** mm */
  width: number
  /** mm; 0 or less: no height limit known */
  height: number
  fontPt: number
  /** Complete CSS family list. */
  family: string
  bold?: boolean
  italic?: boolean
  /** mm */
  letterSpacing: number
  /** Line height factor; 0 = the fit default 1.2. */
  lineHeight: number
  scaleX: number
  scaleY: number
  wrap: boolean
  /** Smallest factor; default 0.5. */
  minimum?: number
}

const font = (box: TextBox, sizePt: number): MeasureFont => ({
  sizePt,
  family: box.family,
  bold: box.bold,
  italic: box.italic,
})

const scaleOf = (value: number): number => (Number.isFinite(value) && value > 0 ? value : 1)

/**
 * Lines a text needs in a box when characters are added greedily; a character
 * that does not fit after at least one other starts a new line.
 */
export function lineCount(box: TextBox): number {
  const width = Math.max(0.1, box.width)
  const key = `${box.text}\u0001${width}\u0001${box.fontPt}\u0001${box.family}\u0001${box.bold ? 1 : 0}${box.italic ? 1 : 0}\u0001${box.letterSpacing}\u0001${box.scaleX}`
  return lineCountCache.getOrCompute(key, () => {
    const measurer = getTextMeasurer()
    const f = font(box, box.fontPt)
    const sx = scaleOf(box.scaleX)
    let lines = 0
    for (const line of box.text.split('\n')) {
      lines++
      let used = 0
      let onLine = 0
      for (const ch of line) {
        const w = (measurer.charWidthMm(ch, f) + box.letterSpacing) * sx
        if (onLine > 0 && used + w > width + 1e-9) {
          lines++
          used = w
          onLine = 1
        } else {
          used += w
          onLine++
        }
      }
    }
    return lines
  })
}

function widestLine(box: TextBox, sizePt: number, spacing: number): number {
  const measurer = getTextMeasurer()
  const f = font(box, sizePt)
  let widest = 0
  for (const line of box.text.split('\n')) {
    const w = (measurer.textWidthMm(line, f) + spacing * [...line].length) * scaleOf(box.scaleX)
    widest = Math.max(widest, w)
  }
  return widest
}

/** Factor by which a text's font must shrink to fit its box (1: it fits). */
export function fitScale(box: TextBox): number {
  if (!box.text.trim() || !(box.width > 0) || !(box.height > 0)) return 1
  const s = Math.min(1, Math.max(0.1, box.minimum ?? 0.5))
  const key = `${box.text}\u0001${Math.round(box.width * 10)}\u0001${Math.round(box.height * 10)}\u0001${box.fontPt}\u0001${box.family}\u0001${box.letterSpacing}\u0001${box.lineHeight}\u0001${box.scaleX}\u0001${box.scaleY}\u0001${box.wrap ? 1 : 0}\u0001${s}`
  return fitCache.getOrCompute(key, () => {
    const lineFactor = box.lineHeight > 0 ? box.lineHeight : 1.2
    const lineHeightAt = (t: number) => ptToMm(box.fontPt * t) * lineFactor * scaleOf(box.scaleY)
    if (!box.wrap) {
      let factor = 1
      const widest = widestLine(box, box.fontPt, box.letterSpacing)
      if (widest > box.width + 0.01) factor = Math.min(1, box.width / widest)
      const one = lineHeightAt(1)
      if (one > box.height + 0.01) factor = Math.min(factor, box.height / one)
      return factor < 1 ? Math.max(s, Math.floor(factor * 0.98 * 100) / 100) : 1
    }
    const heightAt = (t: number) =>
      lineCount({ ...box, fontPt: box.fontPt * t, letterSpacing: box.letterSpacing * t }) * lineHeightAt(t)
    if (heightAt(1) <= box.height + 0.01) return 1
    let low = s
    let high = 1
    let best = s
    for (let step = 0; step < 8; step++) {
      const mid = (low + high) / 2
      if (heightAt(mid) <= box.height + 0.01) {
        best = mid
        low = mid
      } else {
        high = mid
      }
    }
    return Math.max(s, Math.floor(best * 100) / 100)
  })
}

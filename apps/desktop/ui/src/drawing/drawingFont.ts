// The CSS font list a text style is drawn with, chosen from its font file names.
import { FONT_SIZE_PER_CAP_HEIGHT, estimateWidth } from './textLayout'
import type { TextStyle } from './types'

const DEFAULT_FONTS = "'Segoe UI', 'Microsoft YaHei', 'Arial', sans-serif"
const SONG = "'SimSun', '宋体', 'Microsoft YaHei', sans-serif"
const FANGSONG = "'FangSong_GB2312', 'FangSong', '仿宋', 'SimSun', '宋体', 'Microsoft YaHei', sans-serif"
const SHAPE_FONTS = "'Arial', 'Microsoft YaHei', 'SimSun', sans-serif"

const baseName = (file: string) => file.split(/[\\/]/).pop() ?? ''

export function fontForStyle(style: TextStyle | undefined): string {
  if (!style) return DEFAULT_FONTS
  const fontName = baseName(style.fontFile)
  const font = fontName.toLowerCase()
  const bigFont = baseName(style.bigFontFile).toLowerCase()
  if (/^simsun(\.(ttf|ttc))?$/.test(font)) return SONG
  if (font.includes('simfang') || font.includes('fangsong')) return FANGSONG
  const truetype = /^([A-Za-z0-9 _-]+)\.(ttf|otf)$/i.exec(fontName)
  if (truetype) return `'${truetype[1]}', ${DEFAULT_FONTS}`
  if (bigFont.includes('gbcbig') || font.endsWith('shx') || bigFont.endsWith('shx')) return SHAPE_FONTS
  return DEFAULT_FONTS
}

/** Text styles by upper-cased name. */
export function styleIndex(styles: TextStyle[]): Map<string, TextStyle> {
  const out = new Map<string, TextStyle>()
  for (const style of styles) if (!out.has(style.name.toUpperCase())) out.set(style.name.toUpperCase(), style)
  return out
}

const capFactors = new Map<string, number>()
let measuring: CanvasRenderingContext2D | null | undefined

/**
 * The font size that gives capital letters one unit high in the first available font of a CSS font
 * list, measured on a canvas once per list; the usual sans-serif ratio where nothing can be measured.
 */
function measuringContext(): CanvasRenderingContext2D | null {
  if (measuring === undefined) {
    try {
      measuring = typeof document === 'undefined' ? null : document.createElement('canvas').getContext('2d')
    } catch {
      measuring = null
    }
  }
  return measuring
}

/** Whether fonts can be measured here (a browser's canvas): where not, text widths are estimated. */
export const canMeasureFonts = (): boolean => measuringContext() !== null

export function fontSizePerCapHeight(font: string): number {
  const known = capFactors.get(font)
  if (known !== undefined) return known
  const measuring = measuringContext()
  let factor = FONT_SIZE_PER_CAP_HEIGHT
  if (measuring) {
    measuring.font = `100px ${font}`
    const cap = measuring.measureText('H').actualBoundingBoxAscent
    // A font without the letter or a canvas that cannot measure gives nothing sensible.
    if (cap >= 50 && cap <= 100) factor = 100 / cap
  }
  capFactors.set(font, factor)
  return factor
}

/**
 * The width of a line at font size 1 in the first available font of a CSS font list (with `ink`, from
 * its start to the right edge of its letters); estimated where nothing can be measured.
 */
export function textWidth(font: string, line: string, ink = false): number {
  const measuring = measuringContext()
  if (!measuring) return estimateWidth(line)
  measuring.font = `100px ${font}`
  const metrics = measuring.measureText(line)
  return (ink ? metrics.actualBoundingBoxRight : metrics.width) / 100
}

// Measuring for the text flow of table cells: where a text stops fitting a cell's width in the
// cell's own font, and the caret as a character offset that survives refilling the cell.

let flowMeasureContext: CanvasRenderingContext2D | null = null

/** A leading circled-number marker: a backslash, spaces and a bracketed number of 1 to 3 digits. */
const CIRCLED_MARKER = /^\\[ \t]*[(（][ \t]*[0-9０-９]{1,3}[ \t]*[)）]/

/** Width of the circled-number marker, which paints as one round glyph. */
export function markerWidth(fontPx: number, lineHeightPx: number): number {
  return Math.max(6, Math.min(1.3 * fontPx, 0.95 * lineHeightPx))
}

/**
 * The index of the first character of `text` that no longer fits the element's usable width
 * (client width less side padding, at least 1 px), or undefined when it all fits. The first
 * character always stays, so a cell never gives away its whole text.
 */
export function overflowIndex(el: HTMLElement, text: string, measure?: (ch: string) => number): number | undefined {
  const css = getComputedStyle(el)
  const fontPx = parseFloat(css.fontSize) || 16
  const lineHeightPx = parseFloat(css.lineHeight) || 1.2 * fontPx
  const spacing = Math.max(0, parseFloat(css.letterSpacing) || 0)
  const usable = Math.max(1, el.clientWidth - (parseFloat(css.paddingLeft) || 0) - (parseFloat(css.paddingRight) || 0))
  let widthOf = measure
  if (!widthOf) {
    flowMeasureContext ??= document.createElement('canvas').getContext('2d')
    const ctx = flowMeasureContext
    if (!ctx) return undefined
    ctx.font = `${css.fontStyle} ${css.fontWeight} ${css.fontSize} ${css.fontFamily}`
    widthOf = (ch) => ctx.measureText(ch).width
  }
  return firstOverflow(text, usable, (ch) => widthOf!(ch) + spacing, markerWidth(fontPx, lineHeightPx) + spacing)
}

/** The pure part of `overflowIndex`: glyph by glyph until the width is passed (half a pixel of slack). */
export function firstOverflow(text: string, usable: number, glyph: (ch: string) => number, marker: number): number | undefined {
  let width = 0
  let index = 0
  const lead = CIRCLED_MARKER.exec(text)
  if (lead) {
    width = marker
    index = lead[0].length
    if (width > usable + 0.5) return undefined
  }
  for (const ch of text.slice(index)) {
    width += glyph(ch)
    if (width > usable + 0.5) return index > 0 ? index : undefined
    index += ch.length
  }
  return undefined
}

/** The caret's character offset inside the element, or null when the caret is elsewhere. */
export function caretOffset(el: HTMLElement): number | null {
  const sel = window.getSelection()
  const range = sel && sel.rangeCount > 0 ? sel.getRangeAt(0) : null
  if (!range || !el.contains(range.startContainer)) return null
  const probe = document.createRange()
  probe.selectNodeContents(el)
  probe.setEnd(range.startContainer, range.startOffset)
  return probe.toString().length
}

/** Focuses the element with the caret after `offset` characters (its end when the text is shorter). */
export function setCaretOffset(el: HTMLElement, offset: number) {
  el.focus({ preventScroll: true })
  const range = document.createRange()
  let left = Math.max(0, offset)
  const walker = document.createTreeWalker(el, NodeFilter.SHOW_TEXT)
  let placed = false
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const length = node.textContent?.length ?? 0
    if (left <= length) {
      range.setStart(node, left)
      placed = true
      break
    }
    left -= length
  }
  if (!placed) {
    range.selectNodeContents(el)
    range.collapse(false)
  }
  range.collapse(true)
  const sel = window.getSelection()
  sel?.removeAllRanges()
  sel?.addRange(range)
}

/** Resolves after the view had two frames to render the last change. */
export function renderTicks(): Promise<void> {
  const frame = () =>
    new Promise<void>((resolve) => (typeof requestAnimationFrame === 'function' ? requestAnimationFrame(() => resolve()) : setTimeout(resolve, 16)))
  return frame().then(frame)
}

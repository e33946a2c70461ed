// The caret inside a cell's editable element: put at its start or end, and whether it stands on
// the element's first or last character or line (where arrow keys leave for the next cell).

export function caretTo(el: HTMLElement, where: 'start' | 'end') {
  el.focus({ preventScroll: true })
  const range = document.createRange()
  range.selectNodeContents(el)
  range.collapse(where === 'start')
  const sel = window.getSelection()
  sel?.removeAllRanges()
  sel?.addRange(range)
}

function caretRange(el: HTMLElement): Range | null {
  const sel = window.getSelection()
  const range = sel && sel.rangeCount > 0 ? sel.getRangeAt(0) : null
  return range && el.contains(range.commonAncestorContainer) ? range : null
}

export function caretAtEdge(el: HTMLElement, edge: 'start' | 'end'): boolean {
  const range = caretRange(el)
  if (!range || !range.collapsed) return false
  const probe = document.createRange()
  probe.selectNodeContents(el)
  if (edge === 'start') probe.setEnd(range.startContainer, range.startOffset)
  else probe.setStart(range.endContainer, range.endOffset)
  return probe.toString() === ''
}

export function caretOnEdgeLine(el: HTMLElement, edge: 'top' | 'bottom'): boolean {
  const range = caretRange(el)
  if (!range) return false
  const rects = range.getClientRects()
  const rect = rects.length ? rects[0] : range.getBoundingClientRect()
  const box = el.getBoundingClientRect()
  const size = parseFloat(getComputedStyle(el).fontSize) || 16
  const half = Math.max(1.2 * size, 16) / 2
  if (!rect || (rect.width === 0 && rect.height === 0)) return true
  return edge === 'top' ? rect.top - box.top <= half : box.bottom - rect.bottom <= half
}

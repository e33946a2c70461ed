// Inline formatting of the text selected in the block being typed into: what the formatting
// commands reach through the editing port while a text block is open on the page. Character
// switches, colour and font name go through the web view's own editing commands (with CSS
// styling); sizes, spacing, highlight and clearing rebuild spans themselves, so chips stay whole
// and the model's point and millimetre values ride along as data attributes.
import type { BlockRecord } from '../../model/types'
import type { TextEditingPort, TextFormat, ToggleKey } from '../../editor/textStyles/textTargets'
import { DATA_CHIP_CLASS } from '../../fields/chips'
import { firstFontFamily } from '../../richtext'
import { PX_PER_MM, PX_PER_PT } from '../../layout/units'

/** What the port needs of the live text view. */
export interface SelectionView {
  blockId: string
  element(): HTMLElement | null
  /** The range to format: the live selection inside the element, else the remembered one. */
  range(): Range | null
  /** Zoom times the block's shrink-to-fit factor. */
  zoom(): number
  block(): BlockRecord
  /** Writes the element's content back into the block (through the sanitiser). */
  writeBack(): void
  /** Remembers the selection after a command changed it. */
  remember(): void
}

const COMMAND: Record<ToggleKey, string> = {
  bold: 'bold',
  italic: 'italic',
  underline: 'underline',
  strikethrough: 'strikeThrough',
}
const SWITCH_KEYS = Object.keys(COMMAND) as ToggleKey[]
const CLEARED_PROPERTIES = ['font-size', 'letter-spacing', 'font-weight', 'font-style', 'text-decoration', 'text-decoration-line', 'background-color', 'color', 'font-family']

type EditingDocument = Document & {
  execCommand?: (command: string, ui?: boolean, value?: string) => boolean
  queryCommandState?: (command: string) => boolean
}

function runCommand(doc: Document, command: string, value?: string): boolean {
  const d = doc as EditingDocument
  if (typeof d.execCommand !== 'function') return false
  try {
    return d.execCommand(command, false, value)
  } catch {
    return false
  }
}

function commandState(doc: Document, command: string): boolean | null {
  const d = doc as EditingDocument
  if (typeof d.queryCommandState !== 'function') return null
  try {
    return d.queryCommandState(command)
  } catch {
    return null
  }
}

const halfPoint = (pt: number) => Math.round(pt * 2) / 2
const hundredth = (v: number) => Math.round(v * 100) / 100

/** The element that holds the first character of the range. */
function startElement(range: Range): Element | null {
  const node = range.startContainer
  if (node.nodeType === 1) {
    const child = node.childNodes[range.startOffset]
    if (child?.nodeType === 1) return child as Element
    return node as Element
  }
  return node.parentElement
}

/** The nearest element from `from` up to (not including) `host` for which `pick` holds. */
function nearest(from: Element | null, host: Element, pick: (el: HTMLElement) => boolean): HTMLElement | null {
  for (let el = from; el && el !== host && host.contains(el); el = el.parentElement) {
    if (pick(el as HTMLElement)) return el as HTMLElement
  }
  return null
}

/** Widens the range over every chip it cuts, so a chip is always formatted whole. */
function widenOverChips(range: Range, host: Element): void {
  const chipOf = (node: Node) => {
    const el = node.nodeType === 1 ? (node as Element) : node.parentElement
    const chip = el?.closest(`.${DATA_CHIP_CLASS}`)
    return chip && host.contains(chip) ? chip : null
  }
  const first = chipOf(range.startContainer)
  if (first) range.setStartBefore(first)
  const last = chipOf(range.endContainer)
  if (last) range.setEndAfter(last)
}

function stripInside(root: ParentNode, properties: string[], attributes: string[]): void {
  for (const el of Array.from(root.querySelectorAll<HTMLElement>('*'))) {
    for (const p of properties) el.style?.removeProperty(p)
    for (const a of attributes) el.removeAttribute(a)
    if (el.getAttribute('style') === '') el.removeAttribute('style')
  }
}

/** A span that carries nothing of its own. */
function bareSpan(el: Element): boolean {
  return el.localName === 'span' && el.attributes.length === 0
}

/** Spans that cutting a range out of left empty, in the host outside `keep`. */
function dropEmptySpans(host: Element, keep: Element): void {
  for (const el of Array.from(host.querySelectorAll('span'))) {
    if (el !== keep && !keep.contains(el) && el.textContent === '' && !el.querySelector('*') && !el.hasAttribute('class')) el.remove()
  }
}

/** Moves the range's contents into one new span and selects them again. */
function wrapRange(range: Range, host: Element, span: HTMLElement, clearedProperties: string[], clearedAttributes: string[]): void {
  const contents = range.extractContents()
  stripInside(contents, clearedProperties, clearedAttributes)
  for (const el of Array.from(contents.querySelectorAll('span'))) if (bareSpan(el)) el.replaceWith(...Array.from(el.childNodes))
  span.appendChild(contents)
  range.insertNode(span)
  dropEmptySpans(host, span)
  range.selectNodeContents(span)
}

function place(range: Range): void {
  const selection = range.startContainer.ownerDocument?.getSelection()
  if (!selection) return
  selection.removeAllRanges()
  selection.addRange(range)
}

/** The colour of a computed style as "#rrggbb", "" for transparent or unreadable. */
function hexColour(value: string): string {
  const m = /^rgba?\(\s*([\d.]+)[\s,]+([\d.]+)[\s,]+([\d.]+)(?:[\s,/]+([\d.]+%?))?\s*\)$/i.exec(value.trim())
  if (m) {
    const alpha = m[4] === undefined ? 1 : m[4].endsWith('%') ? Number.parseFloat(m[4]) / 100 : Number(m[4])
    if (alpha === 0) return ''
    const hex = (c: string) => Math.max(0, Math.min(255, Math.round(Number(c)))).toString(16).padStart(2, '0')
    return `#${hex(m[1])}${hex(m[2])}${hex(m[3])}`
  }
  if (/^#[0-9a-f]{6}$/i.test(value.trim())) return value.trim().toLowerCase()
  return ''
}

/** The format of the character at the start of a range, as the ribbon shows it. */
export function formatOfRange(range: Range, host: HTMLElement, zoom: number, block: BlockRecord): TextFormat {
  const el = startElement(range) ?? host
  const view = host.ownerDocument.defaultView
  const css = view?.getComputedStyle(el)
  const format: TextFormat = {}
  if (!css) return format
  const family = css.fontFamily ? firstFontFamily(css.fontFamily) : ''
  if (family) format.fontFamily = family
  const ptAttr = Number(nearest(el, host, (e) => e.hasAttribute('data-pt'))?.getAttribute('data-pt'))
  const px = Number.parseFloat(css.fontSize)
  if (Number.isFinite(ptAttr) && ptAttr > 0) format.fontSize = ptAttr
  else if (Number.isFinite(px) && px > 0 && zoom > 0) format.fontSize = halfPoint((px * 72) / 96 / zoom)
  const weight = css.fontWeight === 'bold' ? 700 : Number(css.fontWeight)
  format.bold = weight >= 600
  format.italic = css.fontStyle === 'italic' || css.fontStyle === 'oblique'
  const decoration = `${css.textDecorationLine ?? ''} ${css.textDecoration ?? ''}`
  format.underline = decoration.includes('underline')
  format.strikethrough = decoration.includes('line-through')
  format.color = hexColour(css.color)
  format.bgColor = hexColour(css.backgroundColor)
  const align = css.textAlign
  format.cellAlign = align === 'center' ? 'center' : align === 'right' || align === 'end' ? 'right' : 'left'
  const spacing = Number.parseFloat(css.letterSpacing)
  format.letterSpacing = css.letterSpacing === 'normal' || !Number.isFinite(spacing) || zoom <= 0 ? 0 : hundredth(spacing / (PX_PER_MM * zoom))
  if (typeof block.fontScaleX === 'number') format.fontScaleX = block.fontScaleX
  if (typeof block.fontScaleY === 'number') format.fontScaleY = block.fontScaleY
  return format
}

/** Puts the range into a span with the given size and spacing, keeping the start's other look. */
export function sizeRange(range: Range, host: HTMLElement, zoom: number, patch: Partial<BlockRecord>): void {
  widenOverChips(range, host)
  const start = startElement(range)
  const span = host.ownerDocument.createElement('span')
  const ptCarrier = nearest(start, host, (e) => e.hasAttribute('data-pt'))
  const pt = typeof patch.fontSize === 'number' && patch.fontSize > 0 ? patch.fontSize : Number(ptCarrier?.getAttribute('data-pt'))
  if (Number.isFinite(pt) && pt > 0) {
    span.style.fontSize = `${pt * PX_PER_PT * zoom}px`
    span.setAttribute('data-pt', String(pt))
  }
  const lsCarrier = nearest(start, host, (e) => e.hasAttribute('data-ls'))
  const mm = 'letterSpacing' in patch ? Number(patch.letterSpacing) : Number(lsCarrier?.getAttribute('data-ls'))
  if (Number.isFinite(mm) && mm > 0) {
    span.style.letterSpacing = `${mm * PX_PER_MM * zoom}px`
    span.setAttribute('data-ls', String(mm))
  }
  const background = nearest(start, host, (e) => !!e.style?.backgroundColor)?.style.backgroundColor
  if (background && background !== 'transparent') span.style.backgroundColor = background
  wrapRange(range, host, span, ['font-size', 'letter-spacing'], ['data-pt', 'data-ls'])
}

/** Highlights the range with a colour, or takes every highlight off it with the empty colour. */
export function highlightRange(range: Range, host: HTMLElement, zoom: number, colour: string): void {
  if (!colour) {
    for (let el = startElement(range); el && el !== host && host.contains(el); el = el.parentElement) {
      ;(el as HTMLElement).style.backgroundColor = 'transparent'
    }
    for (const el of Array.from(host.querySelectorAll<HTMLElement>('*'))) {
      if (range.intersectsNode(el)) el.style.backgroundColor = 'transparent'
    }
    return
  }
  const start = startElement(range)
  const span = host.ownerDocument.createElement('span')
  const pt = Number(nearest(start, host, (e) => e.hasAttribute('data-pt'))?.getAttribute('data-pt'))
  if (Number.isFinite(pt) && pt > 0) {
    span.style.fontSize = `${pt * PX_PER_PT * zoom}px`
    span.setAttribute('data-pt', String(pt))
  }
  const mm = Number(nearest(start, host, (e) => e.hasAttribute('data-ls'))?.getAttribute('data-ls'))
  if (Number.isFinite(mm) && mm > 0) {
    span.style.letterSpacing = `${mm * PX_PER_MM * zoom}px`
    span.setAttribute('data-ls', String(mm))
  }
  span.style.backgroundColor = colour
  wrapRange(range, host, span, ['background-color'], [])
}

/** Takes the inline look off every span the range meets; spans left bare give way to their children. */
export function clearRange(range: Range, host: HTMLElement): void {
  for (const span of Array.from(host.querySelectorAll<HTMLElement>('span'))) {
    if (!range.intersectsNode(span)) continue
    for (const p of CLEARED_PROPERTIES) span.style.removeProperty(p)
    span.removeAttribute('data-pt')
    span.removeAttribute('data-ls')
    if (span.getAttribute('style') === '') span.removeAttribute('style')
    const bare = !span.hasAttribute('style') && !span.hasAttribute('class') && !Array.from(span.attributes).some((a) => a.name.startsWith('data-'))
    if (bare) span.replaceWith(...Array.from(span.childNodes))
  }
}

/** The editing port of a live text view. */
export function createSelectionPort(view: SelectionView): TextEditingPort {
  /** Selects the range again in its element; null without a selection inside the element. */
  const restore = (): { range: Range; host: HTMLElement } | null => {
    const host = view.element()
    const range = view.range()
    if (!host || !range || !host.contains(range.commonAncestorContainer)) return null
    host.focus({ preventScroll: true })
    place(range)
    return { range, host }
  }
  /** The live range after a command of the web view moved it. */
  const liveRange = (host: HTMLElement, fallback: Range): Range => {
    const selection = host.ownerDocument.getSelection()
    const r = selection && selection.rangeCount > 0 ? selection.getRangeAt(0) : null
    return r && host.contains(r.commonAncestorContainer) ? r : fallback
  }
  const finish = (range: Range) => {
    place(range)
    view.writeBack()
    view.remember()
  }
  const editable = () => view.block().locked !== true

  return {
    blockId: view.blockId,
    keepCaret() {
      return view.range()?.cloneRange() ?? null
    },
    insertHtml(html, caret) {
      const host = view.element()
      if (!host || !editable()) return false
      // Taken before focusing: focusing the element may move the live caret to its start.
      let range = caret instanceof Range ? caret : (view.range()?.cloneRange() ?? null)
      host.focus({ preventScroll: true })
      if (!range || !host.contains(range.commonAncestorContainer)) {
        range = host.ownerDocument.createRange()
        range.selectNodeContents(host)
        range.collapse(false)
      }
      range.deleteContents()
      const holder = host.ownerDocument.createElement('span')
      holder.innerHTML = html
      const nodes = Array.from(holder.childNodes)
      const fragment = host.ownerDocument.createDocumentFragment()
      for (const node of nodes) fragment.appendChild(node)
      range.insertNode(fragment)
      const last = nodes[nodes.length - 1]
      if (last) range.setStartAfter(last)
      range.collapse(true)
      for (const node of nodes) if (node instanceof Element && node.classList.contains(DATA_CHIP_CLASS)) node.setAttribute('contenteditable', 'false')
      finish(range)
      return true
    },
    hasSelection() {
      const host = view.element()
      const range = view.range()
      // A locked block keeps its text; the commands then fall back to the block itself.
      if (!editable() || !host || !range || range.collapsed) return false
      return host.contains(range.commonAncestorContainer) && range.toString() !== ''
    },
    toggleOnSelection(key) {
      const at = editable() ? restore() : null
      if (!at || !(key in COMMAND)) return false
      runCommand(at.host.ownerDocument, 'styleWithCSS', 'true')
      const done = runCommand(at.host.ownerDocument, COMMAND[key])
      finish(liveRange(at.host, at.range))
      return done
    },
    applyToSelection(patch) {
      const at = editable() ? restore() : null
      if (!at || !patch || typeof patch !== 'object') return false
      const doc = at.host.ownerDocument
      let done = false
      runCommand(doc, 'styleWithCSS', 'true')
      for (const key of SWITCH_KEYS) {
        if (!(key in patch)) continue
        const wanted = patch[key] === true
        const state = commandState(doc, COMMAND[key])
        if (state !== null && state !== wanted) done = runCommand(doc, COMMAND[key]) || done
      }
      if ('color' in patch) {
        const own = typeof view.block().color === 'string' ? (view.block().color as string) : ''
        done = runCommand(doc, 'foreColor', (patch.color as string) || own || '#000000') || done
      }
      if ('fontFamily' in patch) done = runCommand(doc, 'fontName', (patch.fontFamily as string) || 'SimSun') || done
      let range = liveRange(at.host, at.range)
      if ((typeof patch.fontSize === 'number' && patch.fontSize !== 0) || 'letterSpacing' in patch) {
        range = range.cloneRange()
        sizeRange(range, at.host, view.zoom(), patch)
        done = true
      }
      finish(range)
      return done
    },
    backgroundOnSelection(colour) {
      const at = editable() ? restore() : null
      if (!at) return false
      const range = at.range.cloneRange()
      highlightRange(range, at.host, view.zoom(), typeof colour === 'string' ? colour : '')
      finish(range)
      return true
    },
    clearSelection() {
      const at = editable() ? restore() : null
      if (!at) return false
      const doc = at.host.ownerDocument
      runCommand(doc, 'styleWithCSS', 'false')
      runCommand(doc, 'removeFormat')
      const range = liveRange(at.host, at.range)
      clearRange(range, at.host)
      finish(range)
      return true
    },
    formatAtCaret() {
      const host = view.element()
      const range = view.range()
      if (!host || !range || !host.contains(range.commonAncestorContainer)) return null
      return formatOfRange(range, host, view.zoom(), view.block())
    },
  }
}

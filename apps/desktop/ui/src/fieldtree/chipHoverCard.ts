// The card that tells what a data chip shows when the pointer rests on it:
// the field's name, type, current value and source, or that the source is gone.
import '../fields/entry/formPopups.css'
import { DATA_CHIP_CLASS } from '../fields/chips'
import { resolveField } from '../fields/fieldIndex'
import { escapeHtml } from '../richtext/entities'

export const HOVER_CARD_CLASS = 'quon-data-hover'
const DELAY_MS = 120

/** The card's inner mark-up for a chip's source and its own text (resolved with the field index in force). */
export function hoverCardHtml(source: string, chipText: string): string {
  const field = resolveField(source)
  const row = (label: string, value: string) => `<div class="${HOVER_CARD_CLASS}__row"><span>${label}</span> ${escapeHtml(value)}</div>`
  if (!field) {
    return `<div class="${HOVER_CARD_CLASS}__title">来源未找到</div>${row('当前值', chipText || '（空）')}${row('来源', source)}`
  }
  const type = typeof field.type === 'string' && field.type ? field.type : '文本'
  return (
    `<div class="${HOVER_CARD_CLASS}__title">${escapeHtml(field.name || source)}</div>` +
    row('类型', type) +
    row('当前值', field.value || '（空）') +
    row('来源', source)
  )
}

/** Left and top of the card under (or, without room, above) the chip, kept inside the viewport. */
export function hoverCardPosition(
  chip: { left: number; top: number; bottom: number },
  card: { width: number; height: number },
  viewport: { width: number; height: number },
): { left: number; top: number } {
  const left = Math.max(8, Math.min(chip.left, viewport.width - card.width - 8))
  let top = chip.bottom + 6
  if (top + card.height > viewport.height - 8) top = Math.max(8, chip.top - card.height - 6)
  return { left, top }
}

/** Which chips a card answers for and the fields it names them with: one editor's. */
export interface HoverCardScope {
  /** The editor's root: chips outside it belong to another editor. */
  root(): Element | null
  run<T>(work: () => T): T
}

/**
 * Installs the listeners on the page; the returned function removes them and hides the card.
 * With a scope only the chips inside its root are answered, with that editor's fields.
 */
export function installChipHoverCard(doc: Document = document, scope: HoverCardScope | null = null): () => void {
  const win = doc.defaultView
  let card: HTMLElement | null = null
  let timer: ReturnType<typeof setTimeout> | null = null
  let current: Element | null = null

  const cardElement = () => {
    if (!card || !card.isConnected) {
      card = doc.createElement('div')
      card.className = HOVER_CARD_CLASS
      card.setAttribute('role', 'tooltip')
      card.style.cssText = 'position:fixed;z-index:3100;opacity:0;pointer-events:none;transition:opacity .12s'
      doc.body.appendChild(card)
    }
    return card
  }
  const hide = () => {
    if (timer) clearTimeout(timer)
    timer = null
    current = null
    if (card) card.style.opacity = '0'
  }
  const show = (chip: Element) => {
    const el = cardElement()
    const html = () => hoverCardHtml(chip.getAttribute('data-src') ?? '', chip.textContent ?? '')
    el.innerHTML = scope ? scope.run(html) : html()
    const rect = chip.getBoundingClientRect()
    const box = el.getBoundingClientRect()
    const at = hoverCardPosition(rect, box, { width: win?.innerWidth ?? 0, height: win?.innerHeight ?? 0 })
    el.style.left = `${at.left}px`
    el.style.top = `${at.top}px`
    el.style.opacity = '1'
  }
  const chipOf = (target: EventTarget | null) => {
    const chip = target instanceof Element ? target.closest(`.${DATA_CHIP_CLASS}`) : null
    if (!chip || !scope) return chip
    const root = scope.root()
    return root && root.contains(chip) ? chip : null
  }

  const onOver = (event: Event) => {
    const chip = chipOf(event.target)
    if (!chip) return
    if (timer) clearTimeout(timer)
    current = chip
    timer = setTimeout(() => {
      timer = null
      if (current === chip && chip.isConnected) show(chip)
    }, DELAY_MS)
  }
  const onOut = (event: Event) => {
    const to = (event as MouseEvent).relatedTarget
    if (current && to instanceof Node && current.contains(to)) return
    if (chipOf(to)) return
    hide()
  }
  doc.addEventListener('mouseover', onOver, true)
  doc.addEventListener('mouseout', onOut, true)
  doc.addEventListener('mousedown', hide, true)
  win?.addEventListener('scroll', hide, true)
  return () => {
    hide()
    // The card lives in the body, outside the editor's own elements: it goes with its editor.
    card?.remove()
    card = null
    doc.removeEventListener('mouseover', onOver, true)
    doc.removeEventListener('mouseout', onOut, true)
    doc.removeEventListener('mousedown', hide, true)
    win?.removeEventListener('scroll', hide, true)
  }
}

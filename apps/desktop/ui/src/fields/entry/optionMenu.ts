// The option menu a drop-down field opens.
import { openPopup } from './popupElement'

export const OPTION_MENU_CLASS = 'quon-ff-menu'

/** Resolves with the clicked option, undefined when cancelled; nothing opens without options. */
export function openOptionMenu(anchor: Element, options: readonly string[], chosen: readonly string[]): Promise<string | undefined> {
  if (options.length === 0) return Promise.resolve(undefined)
  return new Promise((resolve) => {
    const popup = openPopup(anchor, OPTION_MENU_CLASS, resolve)
    const el = popup.element
    const width = Math.min(260, Math.max(120, anchor.getBoundingClientRect().width + 40))
    el.style.width = `${width}px`
    el.style.maxHeight = '260px'
    el.style.overflowY = 'auto'
    for (const option of options) {
      const item = el.ownerDocument.createElement('div')
      item.className = chosen.includes(option) ? 'item on' : 'item'
      item.textContent = option
      item.addEventListener('mousedown', (e) => e.preventDefault())
      item.addEventListener('click', () => popup.finish(option))
      el.appendChild(item)
    }
    popup.place()
  })
}

// A pop-up element fixed on the page body under a field, closed by Escape or a press outside it.
import { popupPosition } from './popupPlacement'
import { releasePopupSlot, takePopupSlot } from './popupState'

export interface PopupHandle {
  element: HTMLElement
  /** Places the element under the anchor (call after filling it). */
  place(): void
  /** Ends the pop-up with a result; undefined means cancelled. */
  finish(result: string | undefined): void
}

export function openPopup(anchor: Element, className: string, done: (result: string | undefined) => void): PopupHandle {
  const doc = anchor.ownerDocument
  const win = doc.defaultView
  const element = doc.createElement('div')
  element.className = className
  element.style.cssText = 'position:fixed;z-index:3000'
  let finished = false
  const onKey = (event: KeyboardEvent) => {
    if (event.key !== 'Escape') return
    event.preventDefault()
    event.stopPropagation()
    finish(undefined)
  }
  const onPress = (event: Event) => {
    if (event.target instanceof Node && element.contains(event.target)) return
    finish(undefined)
  }
  const cancel = () => finish(undefined)
  function finish(result: string | undefined) {
    if (finished) return
    finished = true
    releasePopupSlot(cancel)
    doc.removeEventListener('keydown', onKey, true)
    doc.removeEventListener('mousedown', onPress, true)
    element.remove()
    done(result)
  }
  takePopupSlot(cancel)
  doc.body.appendChild(element)
  doc.addEventListener('keydown', onKey, true)
  doc.addEventListener('mousedown', onPress, true)
  return {
    element,
    place() {
      const field = anchor.getBoundingClientRect()
      const box = element.getBoundingClientRect()
      const at = popupPosition(field, { width: box.width || element.offsetWidth, height: box.height || element.offsetHeight }, { width: win?.innerWidth ?? 0, height: win?.innerHeight ?? 0 })
      element.style.left = `${at.left}px`
      element.style.top = `${at.top}px`
    },
    finish,
  }
}

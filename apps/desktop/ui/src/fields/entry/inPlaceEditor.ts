// Typing a text, multi-line or number value straight into the field.
import { cleanNumber } from './typedValues'

export interface InPlaceOptions {
  multiline: boolean
  number: boolean
  rows: number
  /** Height limit of a growing box in px, or 0. */
  maxHeightPx: number
  autoGrow: boolean
  onGrow?: (delta: number) => void
}

/** The committed text of the box for the field's kind. */
export function committedInPlace(text: string, options: { multiline: boolean; number: boolean }): string {
  let value = text.replace(/\r\n?/g, '\n')
  if (!options.multiline) value = value.replace(/\n+/g, ' ').trim()
  if (options.number) value = cleanNumber(value.trim())
  return value
}

/** Replaces the field's content by an input until the value is committed (the text) or cancelled (undefined). */
export function editInPlace(field: HTMLElement, value: string, options: InPlaceOptions): Promise<string | undefined> {
  return new Promise((resolve) => {
    const doc = field.ownerDocument
    const savedHtml = field.innerHTML
    const savedStyle = field.getAttribute('style')
    const hadEmpty = field.classList.contains('is-empty')
    field.classList.remove('is-empty')
    field.classList.add('quon-ff-inline')
    const box = doc.createElement(options.multiline ? 'textarea' : 'input') as HTMLInputElement | HTMLTextAreaElement
    box.className = 'quon-ff-inplace'
    box.style.cssText = 'font:inherit;text-align:inherit;background:transparent;border:0;outline:0;width:100%;color:inherit'
    if (box instanceof HTMLTextAreaElement) box.rows = Math.max(1, options.rows)
    box.value = value
    field.textContent = ''
    field.appendChild(box)
    box.focus({ preventScroll: true })
    box.setSelectionRange(box.value.length, box.value.length)
    let firstHeight = 0
    let composing = false
    let done = false
    const finish = (commit: boolean) => {
      if (done) return
      done = true
      doc.removeEventListener('mousedown', onPress, true)
      const text = box.value
      field.innerHTML = savedHtml
      if (savedStyle === null) field.removeAttribute('style')
      else field.setAttribute('style', savedStyle)
      field.classList.remove('quon-ff-inline')
      if (hadEmpty) field.classList.add('is-empty')
      resolve(commit ? committedInPlace(text, options) : undefined)
    }
    const onPress = (event: Event) => {
      if (event.target instanceof Node && field.contains(event.target)) return
      finish(true)
    }
    box.addEventListener('keydown', (event) => {
      const e = event as KeyboardEvent
      e.stopPropagation()
      if (composing || e.isComposing) return
      if (e.key === 'Escape') {
        e.preventDefault()
        finish(false)
      } else if (e.key === 'Enter' && (!options.multiline || e.ctrlKey || e.metaKey)) {
        e.preventDefault()
        finish(true)
      }
    })
    box.addEventListener('compositionstart', () => (composing = true))
    box.addEventListener('compositionend', () => (composing = false))
    box.addEventListener('blur', () => finish(true))
    box.addEventListener('input', () => {
      if (!options.multiline || !options.autoGrow) return
      if (!firstHeight) firstHeight = box.offsetHeight
      box.style.height = 'auto'
      const limit = options.maxHeightPx > 0 ? options.maxHeightPx : Infinity
      const height = Math.min(box.scrollHeight, limit)
      box.style.height = `${height}px`
      box.style.overflowY = box.scrollHeight > limit ? 'auto' : 'hidden'
      options.onGrow?.(height - firstHeight)
    })
    doc.addEventListener('mousedown', onPress, true)
  })
}

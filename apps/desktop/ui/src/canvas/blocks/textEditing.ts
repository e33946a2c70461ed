// What the live text view writes back: the element's HTML without editing flags, through the one
// rich-text sanitiser, or the empty text once nothing visible is left.
import { DATA_CHIP_CLASS, editableHtml } from '../../fields/chips'
import { FORM_FIELD_CLASS } from '../../fields/formFieldMarkup'
import { sanitiseRichHtml } from '../../richtext'

const ISLANDS = `.${DATA_CHIP_CLASS}, .${FORM_FIELD_CLASS}`

/** The text a content-editable element holds, ready to be stored in the block. */
export function committedText(element: Element): string {
  const visible = (element.textContent ?? '').replace(/[\s\u00a0\u200b]/g, '')
  if (visible === '' && !element.querySelector(ISLANDS)) return ''
  return sanitiseRichHtml(editableHtml(element))
}

/** Whether everything before the caret inside the element is blank (white space only). */
export function blankBeforeCaret(element: Element, range: Range): boolean {
  const before = element.ownerDocument.createRange()
  before.selectNodeContents(element)
  before.setEnd(range.startContainer, range.startOffset)
  const fragment = before.cloneContents()
  const holder = element.ownerDocument.createElement('div')
  holder.appendChild(fragment)
  if (holder.querySelector(ISLANDS)) return false
  return (holder.textContent ?? '').replace(/[\s\u00a0\u200b]/g, '') === ''
}

/** The HTML from the caret to the end of the element. */
export function htmlAfterCaret(element: Element, range: Range): string {
  const after = element.ownerDocument.createRange()
  after.selectNodeContents(element)
  after.setStart(range.startContainer, range.startOffset)
  const holder = element.ownerDocument.createElement('div')
  holder.appendChild(after.cloneContents())
  return sanitiseRichHtml(editableHtml(holder))
}

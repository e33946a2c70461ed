// The box or circle in front of each option of a choice form field.

import type { OptionMark } from './formField'

const MARK_STYLE = 'display:inline-block;width:1em;height:1em;vertical-align:-0.16em;margin-right:0.12em'
const STROKE = 'stroke="currentColor" stroke-width="1.3"'

function outline(round: boolean): string {
  return round
    ? `<circle cx="8" cy="8" r="6.1" fill="none" ${STROKE}></circle>`
    : `<rect x="1.9" y="1.9" width="12.2" height="12.2" fill="none" ${STROKE}></rect>`
}

function filled(round: boolean): string {
  return round
    ? `<circle cx="8" cy="8" r="6.75" fill="currentColor" ${STROKE}></circle>`
    : `<rect x="1.25" y="1.25" width="13.5" height="13.5" fill="currentColor" ${STROKE}></rect>`
}

function inner(mark: OptionMark, round: boolean): string {
  if (mark.endsWith('-check')) {
    return `<polyline points="4.4,8.2 6.9,10.7 11.7,5.6" fill="none" ${STROKE} stroke-linecap="round" stroke-linejoin="round"></polyline>`
  }
  return round
    ? '<circle cx="8" cy="8" r="2.6" fill="currentColor"></circle>'
    : '<rect x="5.4" y="5.4" width="5.2" height="5.2" fill="currentColor"></rect>'
}

/** The mark of one option, chosen or not, as HTML. */
export function optionMarkHtml(mark: OptionMark, on: boolean): string {
  const round = mark.startsWith('circle')
  const plain = mark === 'square' || mark === 'circle'
  let drawing: string
  if (plain) drawing = on ? filled(round) : outline(round)
  else drawing = outline(round) + (on ? inner(mark, round) : '')
  return (
    `<span class="quon-form-mark" data-mark="${mark}" data-mark-on="${on ? '1' : '0'}" style="${MARK_STYLE}">` +
    `<svg viewBox="0 0 16 16" width="100%" height="100%" aria-hidden="true">${drawing}</svg></span>`
  )
}

// Writing text runs as stored rich text: `span` elements with inline styles and `br`.

import { isCssColor } from './cssColor'
import { escapeAttribute, escapeHtml } from './entities'
import { isSafeFontFamily } from './styleText'
import type { TextRun } from './textRun'

const QUOTES_AND_BRACKETS = /["'<>]/g

function colourValue(value: string | undefined): string {
  const colour = (value ?? '').replace(QUOTES_AND_BRACKETS, '').trim()
  // Anything else than a colour would end the declaration and start another.
  return isCssColor(colour) ? colour : ''
}

function familyValue(value: string | undefined): string {
  const family = (value ?? '').replace(QUOTES_AND_BRACKETS, '').trim()
  return isSafeFontFamily(family) ? family : ''
}

export function runStyleText(run: TextRun): string {
  const parts: string[] = []
  if (run.bold) parts.push('font-weight:bold')
  if (run.italic) parts.push('font-style:italic')
  const decorations = [run.underline ? 'underline' : '', run.strikethrough ? 'line-through' : ''].filter(Boolean)
  if (decorations.length > 0) parts.push(`text-decoration:${decorations.join(' ')}`)
  const color = colourValue(run.color)
  if (color) parts.push(`color:${color}`)
  const bgColor = colourValue(run.bgColor)
  if (bgColor) parts.push(`background-color:${bgColor}`)
  if (typeof run.fontSize === 'number' && Number.isFinite(run.fontSize) && run.fontSize > 0) {
    parts.push(`font-size:${run.fontSize}pt`)
  }
  const family = familyValue(run.fontFamily)
  if (family) parts.push(`font-family:${family}`)
  return parts.join(';')
}

/** Stored rich text of a list of runs. */
export function runsToHtml(runs: readonly TextRun[] | null | undefined): string {
  if (!runs) return ''
  let html = ''
  for (const run of runs) {
    const style = runStyleText(run)
    let attributes = style ? ` style="${escapeAttribute(style)}"` : ''
    const spacing = run.letterSpacing
    if (typeof spacing === 'number' && Number.isFinite(spacing) && spacing !== 0) {
      attributes += ` data-ls="${spacing}"`
    }
    const pieces = (run.text ?? '').split('\n')
    pieces.forEach((piece, index) => {
      if (index > 0) html += '<br>'
      if (piece !== '') html += `<span${attributes}>${escapeHtml(piece)}</span>`
    })
  }
  return html
}

import { escapeHtml, isRichText, richPlainText } from '../richtext'

/**
 * A cell's content as HTML: rich cells are HTML already; plain text is escaped (its line breaks
 * becoming `br` elements) so that joining it with markup cannot turn its characters into tags.
 */
export function cellAsHtml(cell: string): string {
  return isRichText(cell) ? cell : escapeHtml(richPlainText(cell)).replace(/\n/g, '<br>')
}

/** Cell contents joined with line breaks; a single content is kept exactly as it was. */
export function joinCellContents(contents: readonly string[]): string {
  return contents.length === 1 ? contents[0] : contents.map(cellAsHtml).join('<br>')
}

import { parsePastedCells } from '../editor/clipboard/pastedCells'
import { systemClipboard } from '../editor/clipboard/systemClipboard'
import { richPlainText } from '../richtext'
import { cellAsHtml } from './cellHtml'
import { normaliseSelection, type CellSelection } from './tableGrid'
import { reportSize } from '../shell/lifeProbe'

export const CELLS_CLIPBOARD_TYPE = 'web application/x-quon-cells+json'

let copied: string[][] | undefined
let version = 0
const listeners = new Set<() => void>()
reportSize('cell clipboard listeners', () => listeners.size)

/** The HTML of the cells in the selection, row by row, clipped to the table. */
export function cellRangeContents(rows: readonly (readonly string[])[], selection: CellSelection): string[][] {
  const sel = normaliseSelection(selection)
  const out: string[][] = []
  for (let r = Math.max(0, sel.r1); r <= Math.min(rows.length - 1, sel.r2); r++) {
    const row: string[] = []
    for (let c = Math.max(0, sel.c1); c <= sel.c2; c++) {
      if (c >= rows[r].length) break
      row.push(rows[r][c] ?? '')
    }
    out.push(row)
  }
  return out
}

function plainText(cells: readonly (readonly string[])[]): string {
  return cells.map((row) => row.map((cell) => richPlainText(cell)).join('\t')).join('\n')
}

function htmlTable(cells: readonly (readonly string[])[]): string {
  const body = cells.map((row) => `<tr>${row.map((cell) => `<td>${cellAsHtml(cell)}</td>`).join('')}</tr>`).join('')
  return `<table>${body}</table>`
}

async function writeClipboard(cells: readonly (readonly string[])[]): Promise<void> {
  const clipboard = systemClipboard()
  if (!clipboard) return
  const common = { 'text/plain': plainText(cells), 'text/html': htmlTable(cells) }
  try {
    await clipboard.write({ ...common, [CELLS_CLIPBOARD_TYPE]: JSON.stringify(cells) })
  } catch {
    // Engines without custom clipboard types get the plain and HTML forms only.
    try {
      await clipboard.write(common)
    } catch {
      // The cells are still held in memory for pasting inside the editor.
    }
  }
}

function announce(): void {
  version++
  for (const listener of [...listeners]) listener()
}

function keep(cells: readonly (readonly string[])[]): string[][] {
  copied = cells.map((row) => [...row])
  announce()
  return copied
}

/** Keeps a copy of the cells for pasting in the editor and writes them to the system clipboard. */
export function copyCells(cells: readonly (readonly string[])[]): Promise<void> {
  return writeClipboard(keep(cells))
}

/** Cells pasted from the system clipboard become the kept cells, without writing them back. */
export function keepCells(cells: readonly (readonly string[])[]): void {
  keep(cells)
}

/**
 * Takes the kept cells from what the system clipboard holds now: cells copied in another window (or
 * before the program started, through a clipboard manager) become the kept cells, and anything else
 * copied since clears them, so that a paste in a table gives what was copied last. An unreadable
 * clipboard leaves them; so does a copy made in this window while the clipboard was being read.
 */
export async function followSystemCells(): Promise<void> {
  const clipboard = systemClipboard()
  if (!clipboard) return
  const before = version
  let items: Record<string, unknown>[]
  try {
    items = await clipboard.read([CELLS_CLIPBOARD_TYPE])
  } catch {
    return
  }
  if (version !== before) return
  const item = items.find((i) => CELLS_CLIPBOARD_TYPE in i)
  const cells = item ? parsePastedCells(item[CELLS_CLIPBOARD_TYPE]) : null
  if (cells) {
    if (JSON.stringify(cells) !== JSON.stringify(copied)) keep(cells)
  } else if (copied) {
    copied = undefined
    announce()
  }
}

/** A copy of the kept cells, or undefined. */
export function copiedCells(): string[][] | undefined {
  return copied?.map((row) => [...row])
}

export function hasCopiedCells(): boolean {
  return !!copied && copied.some((row) => row.length > 0)
}

/** Counts the copies made in this window, so that views can tell when the kept cells changed. */
export function copiedCellsVersion(): number {
  return version
}

/** Calls `listener` whenever the kept cells change; returns the call that stops it. */
export function onCopiedCellsChange(listener: () => void): () => void {
  listeners.add(listener)
  return () => listeners.delete(listener)
}

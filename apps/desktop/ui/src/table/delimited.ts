import type { DataGrid } from './tableData'

function splitLine(line: string, delimiter: string): string[] {
  const cells: string[] = []
  let cell = ''
  let quoted = false
  for (let i = 0; i < line.length; i++) {
    const char = line[i]
    if (quoted) {
      if (char !== '"') cell += char
      else if (line[i + 1] === '"') {
        cell += '"'
        i++
      } else quoted = false
    } else if (char === '"') quoted = true
    else if (char === delimiter) {
      cells.push(cell)
      cell = ''
    } else cell += char
  }
  cells.push(cell)
  return cells
}

/**
 * Rows of cells from pasted or imported text, tab- or comma-separated. Quoting works within a
 * line only, so a stray double quote (an inch mark, say) cannot swallow the lines after it.
 */
export function parseDelimited(text: string): string[][] {
  const lines = text.replace(/\r\n?/g, '\n').split('\n')
  while (lines.length && lines[lines.length - 1].trim() === '') lines.pop()
  if (lines.length === 0) return []
  const first = lines[0]
  const delimiter = first.includes('\t') ? '\t' : first.includes(',') ? ',' : '\t'
  return lines.map((line) => splitLine(line, delimiter))
}

function repeatsHeaders(row: readonly string[], headers: readonly string[]): boolean {
  return headers.some((header) => header.trim() !== '') &&
    headers.every((header, j) => header.trim() === (row[j] ?? '').trim())
}

/**
 * The grid with parsed rows written in from row r, column c. Cells beyond the last column are
 * dropped and rows are added as needed; a first row repeating the headers is skipped when
 * pasting at the first cell. The input grid is left unchanged.
 */
export function placeRows(grid: DataGrid, parsed: ReadonlyArray<readonly string[]>, r: number, c: number): DataGrid {
  let source = parsed
  if (r === 0 && c === 0 && source.length > 0 && repeatsHeaders(source[0], grid.headers)) source = source.slice(1)
  if (source.length === 0) return grid
  const width = grid.headers.length
  const rows = grid.rows.map((row) => [...row])
  source.forEach((cells, i) => {
    while (rows.length <= r + i) rows.push(new Array<string>(width).fill(''))
    const row = rows[r + i]
    cells.forEach((cell, j) => {
      if (c + j < width) row[c + j] = cell
    })
  })
  return { headers: [...grid.headers], rows }
}

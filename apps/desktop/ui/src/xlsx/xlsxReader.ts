import { columnFromReference } from './columnLetters'
import { inflateRaw, MAX_INFLATED_PART } from './inflate'
import { MAX_SHEET_COLUMNS, MAX_SHEET_ROWS } from './xlsxWriter'
import { children, descendants, parseXmlPart, runText } from './xmlParts'
import { readZipDirectory, type ZipDirectoryEntry } from './zipDirectory'
import { NO_WORKSHEET, NOT_XLSX, TOO_LARGE, XlsxError } from './xlsxErrors'

const SHARED_STRINGS = 'xl/sharedStrings.xml'
const FIRST_SHEET = 'xl/worksheets/sheet1.xml'
const WORKSHEET = /^xl\/worksheets\/sheet\d+\.xml$/

/** Most cells a sheet may yield, counting the gaps that are filled with empty texts. */
export const MAX_SHEET_CELLS = 4_000_000

/**
 * The text of a part. A part that declares more than the cap is refused before any inflating;
 * one that inflates to more than it declares is corrupt, and inflating stops right there.
 */
async function partText(bytes: Uint8Array, entry: ZipDirectoryEntry): Promise<string> {
  const data = bytes.subarray(entry.dataStart, entry.dataStart + entry.compressedSize)
  if (entry.method === 0) {
    if (data.length > MAX_INFLATED_PART) throw new XlsxError(TOO_LARGE)
    return new TextDecoder().decode(data)
  }
  if (entry.uncompressedSize > MAX_INFLATED_PART) throw new XlsxError(TOO_LARGE)
  return new TextDecoder().decode(await inflateRaw(data, entry.uncompressedSize, NOT_XLSX))
}

function sharedStrings(text: string | undefined): string[] {
  const doc = text === undefined ? undefined : parseXmlPart(text)
  if (!doc) return []
  return descendants(doc.documentElement, 'si').map(runText)
}

function cellValue(cell: Element, strings: readonly string[]): string {
  const type = cell.getAttribute('t')
  const v = children(cell, 'v')[0]
  if (type === 's') {
    const text = v?.textContent?.trim() ?? ''
    if (!/^\d+$/.test(text)) return ''
    return strings[Number(text)] ?? ''
  }
  if (type === 'inlineStr') return children(cell, 'is').map(runText).join('')
  return v?.textContent ?? ''
}

function sheetRows(text: string, strings: readonly string[]): string[][] {
  const doc = parseXmlPart(text)
  if (!doc) return []
  // Cells are collected sparsely first, so that a sheet whose gaps would fill the memory is
  // refused before any gap is filled.
  const sparse: Array<Array<[number, string]>> = []
  let cells = 0
  for (const rowElement of descendants(doc.documentElement, 'row')) {
    if (sparse.length >= MAX_SHEET_ROWS) throw new XlsxError(TOO_LARGE)
    const row: Array<[number, string]> = []
    let next = 0
    let width = 0
    for (const cell of children(rowElement, 'c')) {
      // A cell without a reference follows the one before it.
      const column = columnFromReference(cell.getAttribute('r') ?? '') ?? next
      if (column >= MAX_SHEET_COLUMNS) throw new XlsxError(NOT_XLSX)
      row.push([column, cellValue(cell, strings)])
      next = column + 1
      width = Math.max(width, next)
    }
    cells += width
    if (cells > MAX_SHEET_CELLS) throw new XlsxError(TOO_LARGE)
    sparse.push(row)
  }
  return sparse.map((row) => {
    const dense = new Array<string>(row.reduce((most, [column]) => Math.max(most, column + 1), 0)).fill('')
    for (const [column, value] of row) dense[column] = value
    return dense
  })
}

/**
 * The rows of the first worksheet of an XLSX file, each a list of cell texts. The file is
 * untrusted: failures are `XlsxError`s whose message can be shown as it stands.
 */
export async function readXlsxRows(file: Uint8Array | ArrayBuffer): Promise<string[][]> {
  const bytes = file instanceof Uint8Array ? file : new Uint8Array(file)
  const entries = readZipDirectory(bytes, (name) => name === SHARED_STRINGS || WORKSHEET.test(name))
  const sheets = entries.filter((entry) => WORKSHEET.test(entry.name))
  const sheet = sheets.find((entry) => entry.name === FIRST_SHEET) ?? sheets[0]
  if (!sheet) throw new XlsxError(NO_WORKSHEET)
  const stringsEntry = entries.find((entry) => entry.name === SHARED_STRINGS)
  const strings = sharedStrings(stringsEntry ? await partText(bytes, stringsEntry) : undefined)
  return sheetRows(await partText(bytes, sheet), strings)
}

import { columnLetters } from './columnLetters'
import { saveDownload } from './download'
import { XlsxError } from './xlsxErrors'
import { xmlText } from './xmlText'
import { zipStore } from './zipStore'

const XML_DECLARATION = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
const MAIN_NS = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
const RELATIONSHIPS_NS = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
const PACKAGE_RELATIONSHIPS_NS = 'http://schemas.openxmlformats.org/package/2006/relationships'
const SHEET_NAME = '表格数据'
export const XLSX_MEDIA_TYPE = 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet'

// Limits of a worksheet in spreadsheet programs; a larger grid would not open, so it is refused.
export const MAX_SHEET_ROWS = 1_048_576
export const MAX_SHEET_COLUMNS = 16_384
export const MAX_CELL_CHARACTERS = 32_767

const CONTENT_TYPES =
  '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">' +
  '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>' +
  '<Default Extension="xml" ContentType="application/xml"/>' +
  '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>' +
  '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>' +
  '</Types>'

const ROOT_RELATIONSHIPS =
  `<Relationships xmlns="${PACKAGE_RELATIONSHIPS_NS}">` +
  '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>' +
  '</Relationships>'

const WORKBOOK =
  `<workbook xmlns="${MAIN_NS}" xmlns:r="${RELATIONSHIPS_NS}">` +
  `<sheets><sheet name="${xmlText(SHEET_NAME)}" sheetId="1" r:id="rId1"/></sheets>` +
  '</workbook>'

const WORKBOOK_RELATIONSHIPS =
  `<Relationships xmlns="${PACKAGE_RELATIONSHIPS_NS}">` +
  '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>' +
  '</Relationships>'

function checkLimits(headers: readonly string[], rows: ReadonlyArray<readonly string[]>): void {
  if (rows.length + 1 > MAX_SHEET_ROWS) throw new XlsxError(`行数超过 xlsx 的上限 ${MAX_SHEET_ROWS}，无法导出`)
  const widest = rows.reduce((most, row) => Math.max(most, row.length), headers.length)
  if (widest > MAX_SHEET_COLUMNS) throw new XlsxError(`列数超过 xlsx 的上限 ${MAX_SHEET_COLUMNS}，无法导出`)
  for (const row of [headers, ...rows]) {
    for (const cell of row) {
      if (String(cell ?? '').length > MAX_CELL_CHARACTERS) {
        throw new XlsxError(`单元格文字超过 ${MAX_CELL_CHARACTERS} 个字符，无法导出为 xlsx`)
      }
    }
  }
}

function worksheet(headers: readonly string[], rows: ReadonlyArray<readonly string[]>): string {
  const parts: string[] = [`<worksheet xmlns="${MAIN_NS}"><sheetData>`]
  ;[headers, ...rows].forEach((row, r) => {
    const number = r + 1
    parts.push(`<row r="${number}">`)
    row.forEach((value, c) => {
      parts.push(
        `<c r="${columnLetters(c)}${number}" t="inlineStr"><is><t xml:space="preserve">${xmlText(String(value ?? ''))}</t></is></c>`,
      )
    })
    parts.push('</row>')
  })
  parts.push('</sheetData></worksheet>')
  return parts.join('')
}

/** The bytes of a one-sheet workbook: the header row, then the rows, every value an inline text. */
export function buildXlsx(headers: readonly string[], rows: ReadonlyArray<readonly string[]>): Uint8Array {
  checkLimits(headers, rows)
  const encoder = new TextEncoder()
  const part = (name: string, xml: string) => ({ name, data: encoder.encode(XML_DECLARATION + xml) })
  return zipStore([
    part('[Content_Types].xml', CONTENT_TYPES),
    part('_rels/.rels', ROOT_RELATIONSHIPS),
    part('xl/workbook.xml', WORKBOOK),
    part('xl/_rels/workbook.xml.rels', WORKBOOK_RELATIONSHIPS),
    part('xl/worksheets/sheet1.xml', worksheet(headers, rows)),
  ])
}

/** The download name: characters that file systems refuse become "_", and ".xlsx" is appended. */
export function xlsxFileName(name: string): string {
  return `${name.replace(/[\\/:*?"<>|]/g, '_')}.xlsx`
}

/** Builds the workbook and offers it to the user as a file (see `saveDownload` for the answer). */
export function writeXlsx(fileName: string, headers: readonly string[], rows: ReadonlyArray<readonly string[]>): Promise<string | null> {
  return saveDownload(buildXlsx(headers, rows), xlsxFileName(fileName), XLSX_MEDIA_TYPE)
}

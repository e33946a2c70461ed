// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest'
import { buildXlsx, readXlsxRows, writeXlsx, xlsxFileName, XlsxError } from '../../src/xlsx'
import { base64ToBytes } from '../../src/host/wire'
import { runPython } from './python'

/** Every part of a workbook, read back with Python's zipfile and checked with its XML parser. */
function pythonParts(bytes: Uint8Array): Record<string, string> {
  return JSON.parse(runPython(`
import base64, io, json, sys, zipfile, xml.etree.ElementTree as ET
z = zipfile.ZipFile(io.BytesIO(base64.b64decode(json.load(sys.stdin))))
assert z.testzip() is None
parts = {}
for name in z.namelist():
    text = z.read(name).decode('utf-8')
    ET.fromstring(text.encode('utf-8'))
    parts[name] = text
print(json.dumps(parts))
`, Buffer.from(bytes).toString('base64')))
}

describe('buildXlsx', () => {
  it('writes the five parts in order, each well-formed XML with its declaration', () => {
    const parts = pythonParts(buildXlsx(['工序号', '工序名称'], [['10', '下料']]))
    expect(Object.keys(parts)).toEqual([
      '[Content_Types].xml', '_rels/.rels', 'xl/workbook.xml', 'xl/_rels/workbook.xml.rels', 'xl/worksheets/sheet1.xml',
    ])
    for (const text of Object.values(parts)) {
      expect(text.startsWith('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n')).toBe(true)
    }
    expect(parts['xl/workbook.xml']).toContain('<sheet name="表格数据" sheetId="1" r:id="rId1"/>')
    expect(parts['xl/worksheets/sheet1.xml']).toContain(
      '<row r="2"><c r="A2" t="inlineStr"><is><t xml:space="preserve">10</t></is></c>' +
      '<c r="B2" t="inlineStr"><is><t xml:space="preserve">下料</t></is></c></row>',
    )
  })

  it('round-trips headers, rows and awkward texts through the reader', async () => {
    const headers = ['名称', 'a&b', '<tag>']
    const rows = [
      ['"quoted"', '  leading and trailing  ', 'line\nbreak'],
      ['', 'x', ''],
      ['carriage\r\nreturn', 'emoji 😀', 'tab\there'],
    ]
    expect(await readXlsxRows(buildXlsx(headers, rows))).toEqual([headers, ...rows])
  })

  it('drops characters XML cannot carry so the sheet still parses', async () => {
    const bytes = buildXlsx(['h'], [['a\u0000b\u0007c\u001f\ud800d\uffffe']])
    pythonParts(bytes)
    expect(await readXlsxRows(bytes)).toEqual([['h'], ['abcde']])
  })

  it('writes the header row alone when there are no rows, and columns past Z as AA…', async () => {
    expect(await readXlsxRows(buildXlsx(['只有表头'], []))).toEqual([['只有表头']])
    const wide = Array.from({ length: 28 }, (_, i) => `c${i}`)
    const sheet = pythonParts(buildXlsx(wide, []))['xl/worksheets/sheet1.xml']
    expect(sheet).toContain('<c r="Z1"')
    expect(sheet).toContain('<c r="AB1"')
  })

  it('refuses grids a spreadsheet program could not open', () => {
    expect(() => buildXlsx(['h'], [['x'.repeat(32_768)]])).toThrow(XlsxError)
    expect(() => buildXlsx(new Array(16_385).fill('h'), [])).toThrow(/列数超过/)
    expect(() => buildXlsx(['h'], [['x'.repeat(32_767)]])).not.toThrow()
  })
})

describe('writeXlsx', () => {
  afterEach(() => {
    vi.useRealTimers()
    vi.restoreAllMocks()
  })

  it.each([
    ['a/b:c', 'a_b_c.xlsx'],
    ['工艺\\数据*?"<>|', '工艺_数据______.xlsx'],
    ['plain', 'plain.xlsx'],
  ])('names %j as %j', (name, expected) => {
    expect(xlsxFileName(name)).toBe(expected)
  })

  it('downloads the workbook and releases the address a second later', async () => {
    vi.useFakeTimers()
    const created: Blob[] = []
    vi.spyOn(URL, 'createObjectURL').mockImplementation((blob) => {
      created.push(blob as Blob)
      return 'blob:workbook'
    })
    const revoke = vi.spyOn(URL, 'revokeObjectURL').mockImplementation(() => undefined)
    const clicks: Array<{ href: string; download: string }> = []
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      clicks.push({ href: this.getAttribute('href') ?? '', download: this.download })
    })

    writeXlsx('a/b:c', ['h1'], [['v1']])

    expect(clicks).toEqual([{ href: 'blob:workbook', download: 'a_b_c.xlsx' }])
    expect(created[0].type).toBe('application/vnd.openxmlformats-officedocument.spreadsheetml.sheet')
    expect(document.querySelectorAll('a').length).toBe(0)
    vi.advanceTimersByTime(999)
    expect(revoke).not.toHaveBeenCalled()
    vi.advanceTimersByTime(1)
    expect(revoke).toHaveBeenCalledWith('blob:workbook')
    vi.useRealTimers()
    expect(await readXlsxRows(new Uint8Array(await created[0].arrayBuffer()))).toEqual([['h1'], ['v1']])
  })

  it('inside the desktop host asks the host to save the workbook instead of a link the web view would refuse', async () => {
    const calls: { cmd: string; args: Record<string, unknown> }[] = []
    const answers: unknown[] = ['/home/u/工序.xlsx', null]
    Object.assign(window, {
      __TARNVALE__: { label: 'main' },
      webkit: { messageHandlers: { host: { postMessage: async (text: string) => {
        calls.push(JSON.parse(text))
        return JSON.stringify({ ok: true, value: answers.shift() })
      } } } },
    })
    const click = vi.spyOn(HTMLAnchorElement.prototype, 'click')
    try {
      expect(await writeXlsx('工序', ['h1'], [['v1']])).toBe('/home/u/工序.xlsx')
      expect(await writeXlsx('工序', ['h1'], [['v1']])).toBeNull()
      expect(click).not.toHaveBeenCalled()
      expect(calls[0].cmd).toBe('save_download')
      expect(calls[0].args.fileName).toBe('工序.xlsx')
      const data = base64ToBytes((calls[0].args.data as { $bytes: string }).$bytes)
      expect(await readXlsxRows(data)).toEqual([['h1'], ['v1']])
    } finally {
      delete (window as { __TARNVALE__?: unknown }).__TARNVALE__
      delete (window as { webkit?: unknown }).webkit
    }
  })
})

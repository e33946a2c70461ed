// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest'
import { readXlsxRows, zipStore } from '../../src/xlsx'
import { pythonZip } from './python'

const NS = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
const DECLARATION = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'

function sheet(rows: string): string {
  return `${DECLARATION}<worksheet xmlns="${NS}"><sheetData>${rows}</sheetData></worksheet>`
}

/** The frame of a workbook as other programs write it: content types, relationships, workbook. */
function workbook(parts: Record<string, string | { zeros: number }>, deflate = true): Uint8Array {
  return pythonZip({
    '[Content_Types].xml': `${DECLARATION}<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>`,
    '_rels/.rels': `${DECLARATION}<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"/>`,
    'xl/workbook.xml': `${DECLARATION}<workbook xmlns="${NS}"><sheets><sheet name="S" sheetId="1"/></sheets></workbook>`,
    ...parts,
  }, deflate)
}

async function failure(bytes: Uint8Array): Promise<string> {
  try {
    await readXlsxRows(bytes)
  } catch (error) {
    return (error as Error).message
  }
  return 'no error'
}

describe('readXlsxRows on workbooks saved by another program', () => {
  it('reads shared strings, inline strings, numbers and gaps from a deflated workbook', async () => {
    const bytes = workbook({
      'xl/sharedStrings.xml': `${DECLARATION}<sst xmlns="${NS}" count="3" uniqueCount="3">` +
        '<si><t>工序号</t></si><si><r><t>工序</t></r><r><rPr><b/></rPr><t>名称</t></r></si>' +
        '<si><t xml:space="preserve"> 下料 </t><rPh sb="0" eb="1"><t>かな</t></rPh></si></sst>',
      'xl/worksheets/sheet1.xml': sheet(
        '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>' +
        '<row r="2"><c r="A2"><v>10</v></c><c r="c2" t="s"><v>2</v></c></row>' +
        '<row r="3"><c r="B3" t="inlineStr"><is><t>内</t><r><t>联</t></r></is></c><c r="D3" t="b"><v>1</v></c></row>' +
        '<row r="4"><c r="A4" t="s"><v>99</v></c><c r="B4" t="s"><v>x</v></c><c r="C4" t="s"/></row>',
      ),
    })
    expect(await readXlsxRows(bytes)).toEqual([
      ['工序号', '工序名称'],
      ['10', '', ' 下料 '],
      ['', '内联', '', '1'],
      ['', '', ''],
    ])
  })

  it('reads a stored workbook without shared strings, from an ArrayBuffer', async () => {
    const bytes = workbook({ 'xl/worksheets/sheet1.xml': sheet('<row><c r="A1"><v>1.5</v></c><c r="C1"><v>x</v></c></row>') }, false)
    expect(await readXlsxRows(bytes.slice().buffer)).toEqual([['1.5', '', 'x']])
  })

  it('takes sheet1 when present, else the first worksheet, and reads prefixed elements', async () => {
    const other = sheet('<row><c r="A1"><v>second</v></c></row>')
    const first = sheet('<row><c r="A1"><v>first</v></c></row>')
    expect(await readXlsxRows(workbook({ 'xl/worksheets/sheet2.xml': other, 'xl/worksheets/sheet1.xml': first }))).toEqual([['first']])
    const prefixed = `${DECLARATION}<x:worksheet xmlns:x="${NS}"><x:sheetData><x:row><x:c r="B1"><x:v>p</x:v></x:c></x:row></x:sheetData></x:worksheet>`
    expect(await readXlsxRows(workbook({ 'xl/worksheets/sheet7.xml': prefixed }))).toEqual([['', 'p']])
  })

  it('places cells without a reference after the cell before them', async () => {
    const bytes = workbook({ 'xl/worksheets/sheet1.xml': sheet('<row><c><v>a</v></c><c><v>b</v></c><c r="E1"><v>e</v></c><c><v>f</v></c></row>') })
    expect(await readXlsxRows(bytes)).toEqual([['a', 'b', '', '', 'e', 'f']])
  })

  it('gives no rows for a worksheet that is not XML, and ignores unreadable shared strings', async () => {
    expect(await readXlsxRows(workbook({ 'xl/worksheets/sheet1.xml': '<worksheet><row>' }))).toEqual([])
    const bytes = workbook({
      'xl/sharedStrings.xml': '<sst><si>',
      'xl/worksheets/sheet1.xml': sheet('<row><c t="s"><v>0</v></c><c><v>7</v></c></row>'),
    })
    expect(await readXlsxRows(bytes)).toEqual([['', '7']])
  })

  it('reports a workbook without a worksheet', async () => {
    expect(await failure(workbook({ 'xl/worksheets/chart1.xml': sheet('') }))).toBe('xlsx 里没有工作表')
  })
})

describe('readXlsxRows on hostile files', () => {
  let stored: Uint8Array | undefined
  // One small stored workbook, made once; every case damages its own copy.
  const good = () => (stored ??= workbook({ 'xl/worksheets/sheet1.xml': sheet('<row><c r="A1"><v>1</v></c></row>') }, false)).slice()

  function patched(edit: (view: DataView, bytes: Uint8Array, end: number) => void): Uint8Array {
    const bytes = good().slice()
    const view = new DataView(bytes.buffer)
    edit(view, bytes, bytes.length - 22)
    return bytes
  }

  function centralEntry(bytes: Uint8Array, name: string): number {
    const view = new DataView(bytes.buffer)
    let at = view.getUint32(bytes.length - 22 + 16, true)
    for (;;) {
      const length = view.getUint16(at + 28, true)
      if (new TextDecoder().decode(bytes.subarray(at + 46, at + 46 + length)) === name) return at
      at += 46 + length + view.getUint16(at + 30, true) + view.getUint16(at + 32, true)
    }
  }

  it.each<[string, () => Uint8Array]>([
    ['an empty file', () => new Uint8Array(0)],
    ['a text file', () => new TextEncoder().encode('工序号,工序名称\n10,下料\n')],
    ['a file cut in the middle', () => good().subarray(0, 200)],
    ['an end record farther than 66,000 bytes from the end', () => {
      const bytes = good()
      const padded = new Uint8Array(bytes.length + 70_000)
      padded.set(bytes)
      return padded
    }],
    ['a central directory that starts past the end', () => patched((view, _b, end) => view.setUint32(end + 16, 0xfffffff0, true))],
    ['a central entry cut short by the end of the file', () => patched((view, _b, end) => {
      view.setUint32(end - 4, 0x02014b50, true)
      view.setUint32(end + 16, end - 4, true)
    })],
    ['a name that runs past the end', () => patched((view, bytes) => view.setUint16(centralEntry(bytes, 'xl/worksheets/sheet1.xml') + 28, 0xffff, true))],
    ['a local header offset past the end', () => patched((view, bytes) => view.setUint32(centralEntry(bytes, 'xl/worksheets/sheet1.xml') + 42, 0x7fffffff, true))],
    ['a local header offset onto other data', () => patched((view, bytes) => view.setUint32(centralEntry(bytes, 'xl/worksheets/sheet1.xml') + 42, 5, true))],
    ['a compressed size past the end', () => patched((view, bytes) => view.setUint32(centralEntry(bytes, 'xl/worksheets/sheet1.xml') + 20, 0xffffffff, true))],
    ['data that does not inflate', () => patched((view, bytes) => view.setUint16(centralEntry(bytes, 'xl/worksheets/sheet1.xml') + 10, 8, true))],
    ['a cell past column XFD', () => workbook({ 'xl/worksheets/sheet1.xml': sheet('<row><c r="XFE1"><v>1</v></c></row>') })],
    ['a cell reference of many letters', () => workbook({ 'xl/worksheets/sheet1.xml': sheet('<row><c r="ZZZZZZZZZZZZ1"><v>1</v></c></row>') })],
  ])('refuses %s as not a workbook', async (_name, make) => {
    expect(await failure(make())).toBe('不是有效的 xlsx 文件')
  })

  it('refuses a part that declares more than the cap without inflating it', async () => {
    const bytes = patched((view, b) => {
      const entry = centralEntry(b, 'xl/worksheets/sheet1.xml')
      view.setUint16(entry + 10, 8, true)
      view.setUint32(entry + 24, 0x7fffffff, true)
    })
    expect(await failure(bytes)).toBe('xlsx 表格过大，无法导入')
  })

  it('stops inflating a part that grows past the size it declares', async () => {
    const bomb = workbook({ 'xl/worksheets/sheet1.xml': { zeros: 4 * 1024 * 1024 } }).slice()
    expect(bomb.length).toBeLessThan(20_000)
    new DataView(bomb.buffer).setUint32(centralEntry(bomb, 'xl/worksheets/sheet1.xml') + 24, 1000, true)
    expect(await failure(bomb)).toBe('不是有效的 xlsx 文件')
  })

  it('refuses a sheet whose gaps would fill the memory', async () => {
    const row = '<row><c r="XFD1"><v>1</v></c></row>'
    expect(await failure(workbook({ 'xl/worksheets/sheet1.xml': sheet(row.repeat(300)) }))).toBe('xlsx 表格过大，无法导入')
  })

  it('does not expand entity declarations', async () => {
    const laughs = `<?xml version="1.0"?><!DOCTYPE w [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">` +
      `<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;"><!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">]>` +
      `<worksheet xmlns="${NS}"><sheetData><row><c><v>&d;</v></c></row></sheetData></worksheet>`
    expect(await readXlsxRows(workbook({ 'xl/worksheets/sheet1.xml': laughs }))).toEqual([])
  })

  it('reads past a central directory that ends early', async () => {
    const bytes = patched((view, _b, end) => view.setUint16(end + 10, 200, true))
    expect(await readXlsxRows(bytes)).toEqual([['1']])
  })
})

describe('readXlsxRows on our own archives', () => {
  it('reads a stored workbook written by zipStore', async () => {
    const data = new TextEncoder().encode(sheet('<row><c r="B2" t="inlineStr"><is><t>x</t></is></c></row>'))
    expect(await readXlsxRows(zipStore([{ name: 'xl/worksheets/sheet3.xml', data }]))).toEqual([['', 'x']])
  })
})

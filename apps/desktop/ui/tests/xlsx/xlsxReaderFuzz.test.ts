// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest'
import { buildXlsx, readXlsxRows, XlsxError } from '../../src/xlsx'
import { pythonZip } from './python'

function seeded(seed: number): () => number {
  let state = seed >>> 0
  return () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0
    return state / 4294967296
  }
}

/** Reading damaged bytes must give rows or an `XlsxError`, never another kind of failure. */
async function outcome(bytes: Uint8Array): Promise<'rows' | 'refused'> {
  try {
    const rows = await readXlsxRows(bytes)
    expect(rows.every((row) => Array.isArray(row) && row.every((cell) => typeof cell === 'string'))).toBe(true)
    return 'rows'
  } catch (error) {
    expect(error).toBeInstanceOf(XlsxError)
    return 'refused'
  }
}

describe('readXlsxRows on damaged files', () => {
  const NS = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
  const samples = {
    stored: () => buildXlsx(['工序号', '工序名称'], [['10', '下料'], ['20', '车削']]),
    deflated: () => pythonZip({
      'xl/sharedStrings.xml': `<sst xmlns="${NS}"><si><t>a</t></si><si><t>b</t></si></sst>`,
      'xl/worksheets/sheet1.xml': `<worksheet xmlns="${NS}"><sheetData><row><c r="A1" t="s"><v>1</v></c><c r="B1"><v>2</v></c></row></sheetData></worksheet>`,
    }),
  }

  for (const [name, make] of Object.entries(samples)) {
    it(`gives rows or a clear refusal for every mutation of a ${name} workbook`, async () => {
      const original = make()
      const next = seeded(name.length * 7919)
      const seen = new Set<string>()
      for (let round = 0; round < 150; round++) {
        const bytes = original.slice()
        const flips = 1 + Math.floor(next() * 4)
        for (let k = 0; k < flips; k++) bytes[Math.floor(next() * bytes.length)] = Math.floor(next() * 256)
        const cut = next() < 0.2 ? Math.floor(next() * bytes.length) : bytes.length
        seen.add(await outcome(bytes.subarray(0, cut)))
      }
      expect(seen.has('refused')).toBe(true)
    })
  }
})

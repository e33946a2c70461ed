// The drawing loader: recognition, DWG conversion, the messages and the six-entry cache.
import { describe, expect, it } from 'vitest'
import { createDrawingLoader, EMPTY_DRAWING, NO_KEY, READ_FAILED, UNSUPPORTED_FILE } from '../../src/drawing/loadDrawing'
import { dxf, line } from './dxfFixtures'

const bytes = (text: string) => new TextEncoder().encode(text)
const LINE_DXF = dxf({ entities: line(0, 0, 1, 1) })

function loaderOver(assets: Record<string, Uint8Array | null>, convert: (b: Uint8Array) => Promise<Uint8Array> = async () => bytes(LINE_DXF)) {
  const reads: string[] = []
  const conversions: Uint8Array[] = []
  const load = createDrawingLoader({
    async readAsset(md5) {
      reads.push(md5)
      return assets[md5] ?? null
    },
    async convertDwg(b) {
      conversions.push(b)
      return convert(b)
    },
  })
  return { load, reads, conversions }
}

describe('loading a drawing', () => {
  it.each([
    ['', NO_KEY],
    ['missing', READ_FAILED],
    ['comment-first', UNSUPPORTED_FILE],
    ['exb', UNSUPPORTED_FILE],
    ['objects-only', EMPTY_DRAWING],
  ])('%j fails with its message', async (md5, message) => {
    const { load } = loaderOver({
      'comment-first': bytes('999\nnote\n' + LINE_DXF),
      exb: bytes('EXB file'),
      'objects-only': bytes(dxf({ header: [9, '$ACADVER', 1, 'AC1015'] }) + '0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n0\nENDSEC\n'),
    })
    await expect(load(md5)).rejects.toThrow(message)
  })

  it('sends DWG bytes to the converter and passes its sentence on unchanged', async () => {
    const dwg = new Uint8Array([0x41, 0x43, 0x31, 0x30, 0x31, 0x35, 0, 0])
    const ok = loaderOver({ a: dwg })
    expect((await ok.load('a')).entities).toHaveLength(1)
    expect(ok.conversions).toEqual([dwg])
    const failing = loaderOver({ a: dwg }, async () => {
      throw 'DWG 转换失败：坏文件'
    })
    await expect(failing.load('a')).rejects.toThrow('DWG 转换失败：坏文件')
  })

  it('keeps six drawings first in, first out; a hit does not renew and failures are not kept', async () => {
    const assets: Record<string, Uint8Array | null> = {}
    for (let i = 1; i <= 7; i++) assets[`d${i}`] = bytes(LINE_DXF)
    const { load, reads } = loaderOver(assets)
    for (let i = 1; i <= 6; i++) await load(`d${i}`)
    const first = await load('d1')
    expect(reads).toEqual(['d1', 'd2', 'd3', 'd4', 'd5', 'd6'])
    await load('d7')
    expect(await load('d2')).toBeDefined()
    expect(reads.length).toBe(7)
    expect(await load('d1')).not.toBe(first)
    expect(reads.at(-1)).toBe('d1')
    await expect(load('none')).rejects.toThrow(READ_FAILED)
    assets.none = bytes(LINE_DXF)
    expect((await load('none')).entities).toHaveLength(1)
  })
})

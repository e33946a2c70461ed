// The drawing loader: recognition, DWG conversion, the messages and the six-entry cache.
import { describe, expect, it } from 'vitest'
import { createDrawingLoader, EMPTY_DRAWING, NO_KEY, nothingDrawnMessage, READ_FAILED, UNSUPPORTED_FILE } from '../../src/drawing/loadDrawing'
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
    ['solids-only', '图纸中只有三维实体、曲面，编辑器不绘制这些内容（三维实体、面域和曲面需要三维建模才能显示）'],
    ['underlay-only', '图纸中只有未裁剪的参考底图，编辑器不绘制这些内容（其大小在所引用的文件中，图纸里没有）'],
  ])('%j fails with its message', async (md5, message) => {
    const { load } = loaderOver({
      'solids-only': bytes(dxf({ blocks: [0, 'BLOCK', 2, 'S', 10, 0, 20, 0, 0, 'PLANESURFACE', 8, '0', 0, 'ENDBLK'], entities: [0, '3DSOLID', 8, '0', 1, 'modeler data', 0, 'INSERT', 8, '0', 2, 'S', 10, 0, 20, 0] })),
      'underlay-only': bytes(dxf({ entities: [0, 'PDFUNDERLAY', 8, '0', 340, '2A', 10, 5, 20, 5, 41, 1, 42, 1] })),
      'comment-first': bytes('999\nnote\n' + LINE_DXF),
      exb: bytes('EXB file'),
      'objects-only': bytes(dxf({ header: [9, '$ACADVER', 1, 'AC1015'] }) + '0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n0\nENDSEC\n'),
    })
    await expect(load(md5)).rejects.toThrow(message)
  })

  it.each([
    [['3DSOLID', 'BODY', 'REGION'], '图纸中只有三维实体、面域，编辑器不绘制这些内容（三维实体、面域和曲面需要三维建模才能显示）'],
    [['ACAD_PROXY_ENTITY', 'LIGHT'], '图纸中只有代理对象、光源，编辑器不绘制这些内容（其图形只有创建它的程序能还原；光源不是图形）'],
    [['SHAPE', 'ACME_WIDGET'], '图纸中只有形、ACME_WIDGET，编辑器不绘制这些内容（形的图形在形文件中，图纸里没有）'],
    [[], EMPTY_DRAWING],
  ])('a drawing of nothing but %j says what it holds and why it is not drawn', (kinds, message) => {
    expect(nothingDrawnMessage(kinds)).toBe(message)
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

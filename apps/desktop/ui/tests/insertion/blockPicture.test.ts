import { afterEach, describe, expect, it, onTestFinished } from 'vitest'
import { boundedRatio, MAX_PICTURE_PIXELS, pagePart, partsRatio, pictureRatio, stackLayout } from '../../src/canvas/blockPictureLayout'
import { BLOCKS_TYPE, ClipboardRefusal, hostClipboard, setSystemClipboard, type ClipItem } from '../../src/editor/clipboard/systemClipboard'
import { clipboardItem } from '../../src/host'
import { fromWire, toWire } from '../../src/host/wire'
import type { PageRecord } from '../../src/layout/pagination/pageRecord'
import { box, docOf, openEditor, resetEnvironment, section, warnings } from '../editor-core/fixtures'

afterEach(() => {
  resetEnvironment()
  setSystemClipboard(undefined)
})

const page = (blocks: { id: string; x: number; y: number; w: number; h: number }[], headerFooter: typeof blocks = []): PageRecord =>
  ({
    w: 297, h: 210,
    blocks: blocks.map((b) => ({ ...b, block: { id: b.id } })),
    headerFooterBlocks: headerFooter.map((b) => ({ ...b, block: { id: b.id } })),
  }) as unknown as PageRecord

describe('blocks as a picture', () => {
  it.each([
    ['screen at 100 %', 96 / 25.4, 11.811 / (96 / 25.4)],
    ['a small zoom asks for at most 8', 1, 8],
    ['a large zoom keeps at least 2', 10, 2],
  ])('pixel ratio: %s', (_n, k, ratio) => {
    expect(pictureRatio(k)).toBeCloseTo(ratio, 10)
  })

  it('widens the union of the chosen boxes by 2 mm and clips it to the page', () => {
    const p = page([{ id: 'a', x: 1, y: 50, w: 40, h: 20 }, { id: 'b', x: 100, y: 60, w: 196, h: 149 }, { id: 'c', x: 0, y: 0, w: 5, h: 5 }], [{ id: 'f', x: 20, y: 200, w: 10, h: 5 }])
    expect(pagePart(p, new Set(['a', 'b']))).toEqual({ x: 0, y: 48, w: 297, h: 162 })
    expect(pagePart(p, new Set(['f']))).toEqual({ x: 18, y: 198, w: 14, h: 9 })
    expect(pagePart(p, new Set(['zz']))).toBeNull()
  })

  it('bounds the pixels of every painted page and of the stacked picture', () => {
    const k = 96 / 25.4
    // A3 at the full 300 dpi would be about 17.5 megapixels per page: within the bound.
    const a3 = { w: 420, h: 297 }
    expect(partsRatio([{ page: a3, part: { x: 0, y: 0, w: 420, h: 297 } }], k)).toBeCloseTo(pictureRatio(k), 10)
    // At a zoom that asks for ratio 8 a page of A3 would need 8 x 8 x its css pixels.
    const ratio = partsRatio([{ page: a3, part: { x: 0, y: 0, w: 100, h: 100 } }], 1.5)
    expect(a3.w * 1.5 * a3.h * 1.5 * ratio * ratio).toBeLessThanOrEqual(MAX_PICTURE_PIXELS + 1)
    expect(ratio).toBeLessThan(8)
    // Ten page parts stacked stay within the bound together.
    const many = Array.from({ length: 10 }, () => ({ page: a3, part: { x: 0, y: 0, w: 420, h: 297 } }))
    const r = partsRatio(many, k)
    expect(10 * 420 * k * 297 * k * r * r).toBeLessThanOrEqual(MAX_PICTURE_PIXELS + 1)
    expect(boundedRatio(2, 100)).toBe(2)
  })

  it('stacks parts top to bottom, as wide as the widest', () => {
    expect(stackLayout([{ width: 300, height: 100 }, { width: 500, height: 40 }])).toEqual({ width: 500, height: 140, tops: [0, 100] })
  })
})

describe('the host clipboard', () => {
  /**
   * The host's clipboard facility in memory behind the page's real bridge: one item, answered in the
   * host's wire form (a picture as a Base64 byte object), and written items kept as the page sent them.
   */
  const host = () => {
    const state = { item: {} as ClipItem, refused: [] as string[], refusal: undefined as string | undefined, readable: true, written: [] as ClipItem[] }
    const g = globalThis as unknown as { window?: unknown }
    const postMessage = async (text: string) => {
      const { cmd, args } = JSON.parse(text) as { cmd: string; args: { item: Record<string, unknown> } }
      if (cmd === 'clipboard:read') {
        const value = state.readable ? { item: toWire(state.item), refused: state.refused, refusal: state.refusal } : null
        return JSON.stringify({ ok: true, value })
      }
      if (cmd !== 'clipboard:write') return JSON.stringify({ ok: false, error: `unknown command ${cmd}` })
      state.item = fromWire(args.item) as ClipItem
      state.written.push(state.item)
      return JSON.stringify({ ok: true, value: null })
    }
    g.window = { webkit: { messageHandlers: { host: { postMessage } } } }
    onTestFinished(() => void delete g.window)
    return { state, clipboard: hostClipboard(clipboardItem) }
  }

  it('reads the item, nothing as no item, a refused picture as empty bytes, and throws when unreadable', async () => {
    const { state, clipboard } = host()
    expect(await clipboard.read()).toEqual([])
    state.item = { 'text/plain': '工步', 'image/png': new Uint8Array([137, 80]) }
    expect(await clipboard.read()).toEqual([{ 'text/plain': '工步', 'image/png': new Uint8Array([137, 80]) }])
    state.item = { 'text/plain': '工步' }
    state.refused = ['image/png', 'web application/x-rovel-quon-blocks']
    expect(await clipboard.read()).toEqual([{ 'text/plain': '工步', 'image/png': new Uint8Array() }])
    state.readable = false
    await expect(clipboard.read()).rejects.toThrow()
  })

  // The host gave up on a representation past its cap: with nothing else to paste, the paste says so
  // and adds nothing; with something else there, that is pasted.
  it.each([
    ['HTML', 'text/html', '剪贴板里的带格式的文字（HTML）超过 8 MB，已拒绝读取。'],
    ['a picture', 'image/png', '剪贴板里的图片过大（超过 32 MB 或 8192 × 8192 像素），已拒绝读取。'],
  ])('a paste of %s too large says why nothing is pasted', async (_what, type, refusal) => {
    const { state, clipboard } = host()
    setSystemClipboard(clipboard)
    const { ctx } = await openEditor(docOf([section([box('a', 40, 50)])]), { template: true })
    state.refused = [type]
    state.refusal = refusal
    await expect(clipboard.read()).rejects.toThrow(ClipboardRefusal)
    await ctx.pasteBlock()
    expect(warnings()).toEqual([refusal])
    expect(ctx.doc.value!.pages[0].blocks).toHaveLength(1)
    state.item = { 'text/plain': '工步' }
    expect(await clipboard.read()).toEqual([{ 'text/plain': '工步', ...(type === 'image/png' ? { 'image/png': new Uint8Array() } : {}) }])
  })

  it('a copy offers the blocks with the canvas picture of them; a failing picture is left out', async () => {
    const { state, clipboard } = host()
    setSystemClipboard(clipboard)
    const { editor, ctx } = await openEditor(docOf([section([box('a', 40, 50), box('b', 80, 50)])]), { template: true })
    const asked: string[][] = []
    editor.gestures.setBlockPicture((ids) => (asked.push(ids), 'data:image/png;base64,iVBORw0KGgo='))
    ctx.selectMany([{ section: 0, block: 'a' }, { section: 0, block: 'b' }])
    await ctx.copyBlock()
    expect(asked).toEqual([['a', 'b']])
    expect([...(state.written[0]['image/png'] as Uint8Array)]).toEqual([137, 80, 78, 71, 13, 10, 26, 10])
    expect(JSON.parse(state.written[0][BLOCKS_TYPE] as string).map((b: { id: string }) => b.id)).toEqual(['a', 'b'])
    // The clipboard holds the blocks beside their picture: pasting gives the blocks.
    await ctx.pasteBlock()
    expect(ctx.doc.value!.pages[0].blocks.map((b) => b.kind)).toEqual(['shape', 'shape', 'shape', 'shape'])
    editor.gestures.setBlockPicture(() => {
      throw new Error('too large')
    })
    await ctx.copyBlock()
    expect(Object.keys(state.written[1])).toEqual([BLOCKS_TYPE])
  })
})

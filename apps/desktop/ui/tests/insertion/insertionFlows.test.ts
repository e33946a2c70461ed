import { afterEach, describe, expect, it, vi } from 'vitest'
import { box, docOf, notices, openEditor, resetEnvironment, section } from '../editor-core/fixtures'
import { setDialogRegistry } from '../../src/editor/registries'
import { setSystemClipboard } from '../../src/editor/clipboard/systemClipboard'
import type { EditorServiceAdapter } from '../../src/editor/serviceAdapter'
import { PICTURE_TOO_LARGE, UNREADABLE_PICTURE, pngHeaderSize } from '../../src/images/imageFile'

const RANGE = { name: 'RangeStub' }
const IMAGE = { name: 'ImageStub' }

afterEach(() => {
  resetEnvironment()
  setDialogRegistry(null)
  setSystemClipboard(undefined)
  vi.useRealTimers()
  vi.unstubAllGlobals()
})

/** Services whose chooser answers the given file and whose store records what is uploaded. */
function services(file: File | null) {
  const uploaded: Blob[] = []
  const adapter: EditorServiceAdapter = {
    localDrawingFormats: ['dwg', 'dxf'],
    chooseLocalFile: async () => file,
    uploadAsset: async (blob) => {
      uploaded.push(blob)
      return `md5-${uploaded.length}`
    },
  }
  return { adapter, uploaded }
}

const drawingBlock = (extra: Record<string, unknown> = {}) => ({
  id: 'd', kind: 'drawing', layout: 'float', x: 20, y: 20, w: 0, h: 40, locked: false,
  drawing: { md5: 'dwg-1', name: '底座.dwg', window: [0, 0, 10, 10], style: 'dark', quality: 4, imageMd5: 'png-1' }, ...extra,
})
const imageBlock = (extra: Record<string, unknown> = {}) => ({
  id: 'i', kind: 'image', layout: 'float', x: 100, y: 100, w: 50, h: 50, locked: false,
  image: { md5: 'pic-1', name: '照片.png', crop: [0.25, 0.25, 0.75, 0.75], effect: { brightness: 1.2, shadow: true } }, ...extra,
})

describe('drawings from local files', () => {
  it('an upper-case DWG is uploaded, the range dialog opens, and its selection becomes a centred block (one undo step)', async () => {
    setDialogRegistry({ range: RANGE })
    const { adapter, uploaded } = services(new File([new Uint8Array([65, 67, 49, 48])], '底座.DWG'))
    const { editor, ctx } = await openEditor(docOf([section([box('a', 20, 20)])]), { template: true, services: adapter })
    await ctx.openDrawingInsert('local')
    expect(uploaded).toHaveLength(1)
    expect(editor.insertion.range.value).toEqual({ md5: 'md5-1', name: '底座.DWG', window: null, style: 'light', quality: 2 })
    editor.insertion.rangeConfirmed({ window: [0, 0, 50, 100], style: 'light', quality: 2, imageMd5: 'png-9', ratio: 2 })
    expect(editor.insertion.range.value).toBeNull()
    const added = ctx.doc.value!.pages[0].blocks.at(-1)!
    // A4 landscape with 15 mm margins: 150 x 300 shrunk by 0.6, centred on the paper.
    expect(added).toMatchObject({ kind: 'drawing', x: 103.5, y: 15, w: 90, h: 180, locked: false, layout: 'float' })
    expect(added.drawing).toEqual({ md5: 'md5-1', name: '底座.DWG', window: [0, 0, 50, 100], style: 'light', quality: 2, imageMd5: 'png-9' })
    expect(ctx.selectedIds.value).toEqual([added.id])
    ctx.undo()
    expect(ctx.doc.value!.pages[0].blocks.map((b) => b.id)).toEqual(['a'])
  })

  it.each([
    ['a file of another kind is refused with the sentence naming DWG and DXF', '零件.exb', ['warning', '当前环境只支持 DWG / DXF 图纸。']],
  ])('%s, nothing uploaded', async (_n, name, notice) => {
    setDialogRegistry({ range: RANGE })
    const { adapter, uploaded } = services(new File([new Uint8Array([1])], name))
    const { editor, ctx } = await openEditor(docOf([section([])]), { template: true, services: adapter })
    await ctx.openDrawingInsert('local')
    expect([uploaded.length, editor.insertion.range.value, notices.at(-1)]).toEqual([0, null, notice])
  })

  it('without the range dialog, or the upload, the road ends with its sentence and no block', async () => {
    const { adapter } = services(new File([new Uint8Array([1])], 'a.dxf'))
    const { ctx } = await openEditor(docOf([section([])]), { template: true, services: adapter })
    await ctx.openDrawingInsert('local')
    expect(notices.at(-1)).toEqual(['info', '当前环境不支持框选图纸范围。'])
    await ctx.openDrawingInsert('order')
    expect(notices.at(-1)).toEqual(['info', '当前环境不支持从工艺文件插入图纸，请改用本地图纸。'])
    setDialogRegistry({ range: RANGE })
    await openEditor(docOf([section([])]), { template: true, services: { ...adapter, uploadAsset: undefined } }).then((e) => e.ctx.openDrawingInsert('local'))
    expect(notices.at(-1)).toEqual(['error', '当前环境不支持上传图纸'])
  })

  it('re-ranging a block of width 0 sizes its height from 120 mm; the drawing keeps its file', async () => {
    setDialogRegistry({ range: RANGE })
    const { editor, ctx, block } = await openEditor(docOf([section([drawingBlock()])]), { template: true })
    ctx.selectBlockById(0, 'd')
    ctx.openDrawingRange()
    expect(editor.insertion.range.value).toEqual({ md5: 'dwg-1', name: '底座.dwg', window: [0, 0, 10, 10], style: 'dark', quality: 4 })
    editor.insertion.rangeConfirmed({ window: [5, 5, 1, 1], style: 'light', quality: 8, imageMd5: 'png-2', ratio: 0.5 })
    expect(block('d').h).toBe(60)
    expect(block('d').drawing).toEqual({ md5: 'dwg-1', name: '底座.dwg', window: null, style: 'light', quality: 8, imageMd5: 'png-2' })
    ctx.clearDrawing()
    expect(block('d').drawing).toBeNull()
    ctx.undo()
    ctx.undo()
    expect(block('d').drawing?.imageMd5).toBe('png-1')
  })
})

describe('a chosen file the host cannot read', () => {
  it.each([
    ['a drawing', 'drawing', '读取文件失败：文件过大（超过 1024 MB）', '读取文件失败：文件过大（超过 1024 MB）'],
    ['a picture', 'image', '读取文件失败：Permission denied', '读取文件失败：Permission denied'],
    ['a drawing, failing without a sentence', 'drawing', null, '读取图纸文件失败'],
    ['a picture, failing without a sentence', 'image', null, '读取图片文件失败'],
  ] as const)('ends the insertion of %s with its sentence, nothing stored and no dialog', async (_what, kind, failure, shown) => {
    setDialogRegistry({ range: RANGE, image: IMAGE })
    const { adapter, uploaded } = services(null)
    adapter.chooseLocalFile = () => Promise.reject(failure)
    const { editor, ctx } = await openEditor(docOf([section([box('a', 20, 20)])]), { template: true, services: adapter })
    await (kind === 'drawing' ? ctx.openDrawingInsert('local') : ctx.openImageInsert('local'))
    expect([uploaded.length, editor.insertion.range.value, editor.insertion.image.value, notices.at(-1)]).toEqual([0, null, null, ['error', shown]])
    expect(ctx.doc.value!.pages[0].blocks.map((b) => b.id)).toEqual(['a'])
  })
})

describe('pictures', () => {
  it('a picked picture opens the picture dialog; its report becomes a block, or replaces the selected one without crop and effects', async () => {
    setDialogRegistry({ image: IMAGE })
    const file = new File([new Uint8Array([1])], '照片.JPG')
    const { adapter } = services(file)
    const { editor, ctx, block } = await openEditor(docOf([section([imageBlock()])]), { template: true, services: adapter })
    await ctx.openImageInsert('local')
    expect(editor.insertion.image.value).toEqual({ source: 'local', initialFile: file })
    editor.insertion.imageInserted({ md5: 'pic-2', name: '照片.JPG', ratio: 0.5 })
    expect(ctx.doc.value!.pages[0].blocks.at(-1)).toMatchObject({ kind: 'image', w: 150, h: 75, image: { md5: 'pic-2', name: '照片.JPG', crop: null } })

    ctx.selectBlockById(0, 'i')
    await ctx.openImagePicker('local')
    editor.insertion.imageInserted({ md5: 'pic-3', name: '新.png', ratio: 0 })
    expect(block('i').image).toEqual({ md5: 'pic-3', name: '新.png', crop: null })
    expect(block('i').h).toBe(37.5)
  })

  it('a file that is no picture is refused before any dialog opens', async () => {
    setDialogRegistry({ image: IMAGE })
    const { adapter } = services(new File([new Uint8Array([1])], '说明.txt'))
    const { editor, ctx } = await openEditor(docOf([section([])]), { template: true, services: adapter })
    await ctx.openImageInsert('local')
    expect([editor.insertion.image.value, notices.at(-1)]).toEqual([null, ['warning', '请选择图片文件。']])
  })

  it('resetting the crop shows the whole picture with the kept part in place', async () => {
    const { ctx, block } = await openEditor(docOf([section([imageBlock()])]), { template: true })
    ctx.selectBlockById(0, 'i')
    ctx.resetImageCrop()
    expect(block('i')).toMatchObject({ x: 75, y: 75, w: 100, h: 100 })
    expect(block('i').image?.crop).toBeNull()
    ctx.undo()
    expect(block('i')).toMatchObject({ x: 100, y: 100, w: 50, h: 50 })
  })

  it('cropping starts only on an image with an asset, unlocks it and ends when the selection changes', async () => {
    const { ctx, block } = await openEditor(docOf([section([imageBlock({ locked: true }), box('b', 10, 10)])]), { template: true })
    ctx.selectBlockById(0, 'i')
    block('i').locked = true
    expect(ctx.canCropImage.value).toBe(true)
    ctx.startImageCrop()
    expect([ctx.cropImageId.value, block('i').locked]).toEqual(['i', false])
    ctx.selectBlockById(0, 'b')
    expect(ctx.cropImageId.value).toBeNull()
    ctx.startImageCrop()
    expect(ctx.cropImageId.value).toBeNull()
  })

  it('effect changes close together are one undo step; one after a pause is another', async () => {
    vi.useFakeTimers({ toFake: ['Date'] })
    vi.setSystemTime(1_000_000)
    const { ctx, block } = await openEditor(docOf([section([imageBlock()])]), { template: true })
    ctx.selectBlockById(0, 'i')
    ctx.patchImageEffect({ brightness: 1.5 })
    vi.setSystemTime(1_000_500)
    ctx.patchImageEffect({ contrast: 0.8 })
    vi.setSystemTime(1_001_400)
    ctx.patchImageEffect({ grayscale: 1 })
    expect(block('i').image?.effect).toEqual({ brightness: 1.5, shadow: true, contrast: 0.8, grayscale: 1 })
    ctx.undo()
    expect(block('i').image?.effect).toEqual({ brightness: 1.5, shadow: true, contrast: 0.8 })
    ctx.undo()
    expect(block('i').image?.effect).toEqual({ brightness: 1.2, shadow: true })
  })
})

describe('pasting a picture', () => {
  const clipboardWith = (bytes: Uint8Array) => ({ read: async () => [{ 'image/png': bytes }], write: async () => {} })

  it('uploads it and inserts an image block sized from its proportions, also with an image selected', async () => {
    vi.stubGlobal('createImageBitmap', async () => ({ width: 400, height: 100, close() {} }))
    setSystemClipboard(clipboardWith(new Uint8Array([137, 80, 78, 71, 1, 2])))
    const { adapter, uploaded } = services(null)
    const { ctx } = await openEditor(docOf([section([imageBlock()])]), { template: true, services: adapter })
    ctx.selectBlockById(0, 'i')
    await ctx.pasteBlock()
    const blocks = ctx.doc.value!.pages[0].blocks
    expect(blocks).toHaveLength(2)
    expect(blocks[1]).toMatchObject({ kind: 'image', w: 150, h: 37.5, image: { md5: 'md5-1', name: '剪贴板图片', crop: null } })
    expect(uploaded).toHaveLength(1)
  })

  it('a PNG whose header claims 100,000 × 100,000 pixels is refused before it is decoded', async () => {
    const decode = vi.fn(async () => ({ width: 100_000, height: 100_000, close() {} }))
    vi.stubGlobal('createImageBitmap', decode)
    const head = new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 73, 72, 68, 82, 0, 1, 0x86, 0xa0, 0, 1, 0x86, 0xa0, 8, 6, 0, 0, 0])
    expect(pngHeaderSize(head)).toEqual({ width: 100_000, height: 100_000 })
    setSystemClipboard(clipboardWith(head))
    const { adapter, uploaded } = services(null)
    const { ctx } = await openEditor(docOf([section([])]), { template: true, services: adapter })
    await ctx.pasteBlock()
    expect([ctx.doc.value!.pages[0].blocks.length, uploaded.length, decode.mock.calls.length]).toEqual([0, 0, 0])
    expect(notices.at(-1)).toEqual(['warning', PICTURE_TOO_LARGE])
  })

  it.each([
    ['bytes that are no picture store nothing', null, ['warning', UNREADABLE_PICTURE]],
    ['an empty upload key is a failed upload', { width: 10, height: 10, close() {} }, ['warning', '图片上传失败']],
  ])('%s', async (_n, bitmap, notice) => {
    vi.stubGlobal('createImageBitmap', async () => {
      if (!bitmap) throw new Error('decode')
      return bitmap
    })
    setSystemClipboard(clipboardWith(new Uint8Array([1, 2, 3])))
    const uploaded: Blob[] = []
    const { ctx } = await openEditor(docOf([section([])]), {
      template: true,
      services: { uploadAsset: async (b) => (uploaded.push(b), '') },
    })
    await ctx.pasteBlock()
    expect(ctx.doc.value!.pages[0].blocks).toHaveLength(0)
    expect(notices.at(-1)).toEqual(notice)
    expect(uploaded).toHaveLength(bitmap ? 1 : 0)
  })
})

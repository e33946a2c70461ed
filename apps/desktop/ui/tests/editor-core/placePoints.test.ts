// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest'
import { nextTick } from 'vue'
import { acceptsPlacePoint, placeClipOf, withPlaceClips } from '../../src/editor/data/placeAreas'
import { typedHtml } from '../../src/editor/data/placePoints'
import { NO_PLACE_AREA } from '../../src/editor/blocks/blockMembers'
import type { PageRecord } from '../../src/layout/pagination/pageRecord'
import { box, docOf, openEditor, resetEnvironment, section, warnings } from './fixtures'

afterEach(() => {
  resetEnvironment()
  document.querySelectorAll('.quon-type-here').forEach((e) => e.remove())
  vi.useRealTimers()
})

// A4 landscape pages are 210 mm high: section y 250 lies on the second page at 40 mm.
const placeBox = (id: string, y: number) => box(id, 20, y, 60, 40, { allowPlace: true, fill: false })
const placeCellTable = () => ({
  id: 'tb', kind: 'table', layout: 'float', x: 100, y: 20, w: 80, h: 20, rows: [['', ''], ['', '']], colWidths: [40, 40], rowHeights: [10, 10],
  fill: false, fillCells: ['1:1'], fillCellTypes: { '1:1': { type: 'rich', allowPlace: true } },
})
const governedDoc = () => docOf([section([placeBox('area', 30), placeBox('area2', 250), placeCellTable()]), section([box('free', 10, 10)])])
/** Documents get their special sections added in front: the index of the section holding a block. */
const sectionOf = (ctx: { doc: { value: { pages: { blocks: { id: string }[] }[] } | null } }, id: string) =>
  ctx.doc.value!.pages.findIndex((s) => s.blocks.some((b) => b.id === id))

describe('place points', () => {
  it.each([
    ['inside a place block', 'area', { x: 30, y: 40 }, false, true],
    ['outside every place area', 'area', { x: 150, y: 120 }, false, false],
    ['inside a table cell that allows placing', 'area', { x: 160, y: 35 }, false, true],
    ['in a cell of that table that does not', 'area', { x: 110, y: 25 }, false, false],
    ['inside the place block of the second page', 'area', { x: 30, y: 260 }, false, true],
    ['on the second page below its place block', 'area', { x: 30, y: 210 + 100 }, false, false],
    ['anywhere in a section without fill marks', 'free', { x: 150, y: 150 }, false, true],
    ['anywhere in template design', 'area', { x: 150, y: 120 }, true, true],
  ])('a press %s is accepted: %s', async (_what, owner, at, isTemplate, accepted) => {
    const { ctx } = await openEditor(governedDoc())
    const point = { section: sectionOf(ctx, owner), ...at }
    expect(acceptsPlacePoint({ doc: ctx.doc.value, pages: ctx.pages.value, isTemplate, areaEditing: false }, point)).toBe(accepted)
  })

  it('a click on empty paper opens typing there; the first character becomes a selected text block at the point', async () => {
    vi.useFakeTimers()
    const { ctx, editor } = await openEditor(governedDoc())
    const typed = vi.fn()
    const s = sectionOf(ctx, 'area')
    editor.gestures.placeAt(s, 40, 30, 100, 120, typed)
    expect(editor.gestures.placePoint.value).toEqual({ section: s, x: 30, y: 40 })
    vi.runAllTimers()
    const area = document.querySelector<HTMLTextAreaElement>('.quon-type-here')!
    expect(document.activeElement).toBe(area)
    // It lies under the pointer, so it must let the next press through to the paper.
    expect(area.style.pointerEvents).toBe('none')
    area.value = 'a<b'
    area.dispatchEvent(new Event('input'))
    const made = ctx.doc.value!.pages[s].blocks.at(-1)!
    expect(made).toMatchObject({ kind: 'text', x: 30, y: 40, text: '<p>a&lt;b</p>', locked: false })
    expect(ctx.selectedIds.value).toEqual([made.id])
    expect(typed).toHaveBeenCalledWith(made.id)
    expect(document.querySelector('.quon-type-here')).toBeNull()
    expect(editor.gestures.placePoint.value).toBeNull()
  })

  it('typing with an input method makes the block only when the composition ends; Escape makes none', async () => {
    vi.useFakeTimers()
    const { ctx, editor } = await openEditor(governedDoc())
    const s = sectionOf(ctx, 'area')
    const before = ctx.doc.value!.pages[s].blocks.length
    editor.gestures.placeAt(s, 40, 30, 100, 120)
    const area = document.querySelector<HTMLTextAreaElement>('.quon-type-here')!
    area.dispatchEvent(new Event('compositionstart'))
    area.value = 'gong'
    area.dispatchEvent(new Event('input'))
    expect(ctx.doc.value!.pages[s].blocks).toHaveLength(before)
    area.value = '工'
    area.dispatchEvent(new Event('compositionend'))
    expect(ctx.doc.value!.pages[s].blocks.at(-1)!.text).toBe('<p>工</p>')

    editor.gestures.placeAt(s, 40, 30, 100, 120)
    document.querySelector('.quon-type-here')!.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }))
    expect(ctx.doc.value!.pages[s].blocks).toHaveLength(before + 1)
    expect(editor.gestures.placePoint.value).toBeNull()
  })

  it('a click outside the place areas of a governed section opens nothing and places nothing', async () => {
    const { ctx, editor } = await openEditor(governedDoc())
    editor.gestures.placeAt(sectionOf(ctx, 'area'), 120, 150, 100, 120)
    expect(document.querySelector('.quon-type-here')).toBeNull()
    expect(editor.gestures.placePoint.value).toBeNull()
  })

  it('a form field and a reference go to the place point; selecting a block closes typing', async () => {
    const { ctx, editor } = await openEditor(governedDoc())
    const s = sectionOf(ctx, 'area')
    editor.gestures.placeAt(s, 50, 25, 100, 120)
    ctx.insertFormField({ kind: 'text', value: '' } as never)
    const field = ctx.doc.value!.pages[s].blocks.at(-1)!
    expect(field).toMatchObject({ x: 25, y: 50, fill: true, fillType: 'form' })
    expect(editor.gestures.placePoint.value).toBeNull()

    ctx.selectMany([])
    editor.gestures.pressPoint(s, 28, 60)
    const inserting = ctx.insertReference()
    editor.dataFields.picker.value!.resolve({ ref: 'self::doc / 名称', label: '本文档 / 名称', name: '名称', value: '工艺' })
    await inserting
    expect(ctx.doc.value!.pages[s].blocks.at(-1)).toMatchObject({ x: 28, y: 60, text: expect.stringContaining('data-src="self::doc / 名称"') })
    expect(editor.gestures.placePoint.value).toBeNull()
    // A press outside the place areas leaves no place point behind, nor does a press that takes hold of
    // an unlocked block (the reference's block just made at 28, 60).
    editor.gestures.pressPoint(s, 28, 60)
    editor.gestures.pressPoint(s, 150, 120)
    expect(editor.gestures.placePoint.value).toBeNull()
    editor.gestures.pressPoint(s, 29, 62)
    expect(editor.gestures.placePoint.value).toBeNull()

    editor.gestures.placeAt(s, 45, 22, 100, 120)
    expect(document.querySelector('.quon-type-here')).not.toBeNull()
    ctx.selectBlockById(s, 'area')
    await nextTick()
    expect(document.querySelector('.quon-type-here')).toBeNull()
    expect(editor.gestures.placePoint.value).toBeNull()
  })
})

describe('double-clicks on empty paper', () => {
  it.each([
    ['outside every place area of a governed section makes nothing', 'area', { x: 150, y: 120 }, false, false],
    ['in a place block makes a text block there', 'area', { x: 30, y: 40 }, false, true],
    ['in a table cell that allows placing makes a text block there', 'area', { x: 160, y: 35 }, false, true],
    ['in a section without fill marks makes a text block anywhere', 'free', { x: 150, y: 150 }, false, true],
    ['outside the place areas in template design makes a text block', 'area', { x: 150, y: 120 }, true, true],
  ])('a double-click %s', async (_what, owner, at, template, made) => {
    const { ctx, editor } = await openEditor(governedDoc(), { template })
    const s = sectionOf(ctx, owner)
    const before = ctx.doc.value!.pages[s].blocks.length
    const undoBefore = ctx.canUndo.value
    const block = editor.gestures.blank(s, at.y, at.x)
    if (made) {
      expect(block).toMatchObject({ kind: 'text', x: at.x, y: at.y })
      expect(ctx.doc.value!.pages[s].blocks).toHaveLength(before + 1)
    } else {
      expect(block).toBeNull()
      expect(ctx.doc.value!.pages[s].blocks).toHaveLength(before)
      expect(ctx.canUndo.value).toBe(undoBefore)
      expect(ctx.selectedIds.value).toEqual([])
    }
  })
})

describe('new blocks at the place point', () => {
  it.each([
    ['a text block at the point', 'text', { x: 40, y: 45 }, { x: 40, y: 45, w: 0 }],
    ['a table pressed by the right edge, pulled inside the content width', 'table', { x: 280, y: 45 }, { x: 272, y: 45, w: 20 }],
    ['a table below the top margin when pressed above it', 'table', { x: 40, y: 5 }, { x: 40, y: 15, w: 242 }],
  ])('%s', async (_what, kind, at, expected) => {
    const { ctx, editor } = await openEditor(docOf([section([box('free', 10, 100)])]))
    const s = sectionOf(ctx, 'free')
    editor.gestures.pressPoint(s, at.x, at.y)
    ctx.addBlock(kind)
    expect(ctx.doc.value!.pages[s].blocks.at(-1)).toMatchObject({ kind, ...expected })
    expect(editor.gestures.placePoint.value).toBeNull()
  })
})

describe('clipping to place areas', () => {
  const lb = (x: number, y: number, w: number, h: number) => ({ block: { id: 'b', kind: 'shape' }, x, y, w, h }) as PageRecord['blocks'][number]
  const areas = [{ x: 0, y: 0, w: 50, h: 50 }, { x: 60, y: 0, w: 50, h: 50 }]

  it.each([
    ['wholly inside one area is painted whole', lb(10, 10, 20, 20), null],
    ['half over an area shows only the covered half', lb(40, 10, 20, 20), [{ x: 40, y: 10, w: 10, h: 20 }]],
    ['across two areas shows both pieces', lb(40, 10, 30, 20), [{ x: 40, y: 10, w: 10, h: 20 }, { x: 60, y: 10, w: 10, h: 20 }]],
    ['outside every area shows nothing', lb(10, 60, 20, 20), []],
    ['touching an area along a hair shows nothing', lb(49.995, 60, 20, 20), []],
  ])('a block %s', (_what, laid, clip) => {
    expect(placeClipOf(laid, areas)).toEqual(clip)
  })

  it('cuts ordinary blocks of governed sections in a filled document only', async () => {
    const doc = docOf([section([placeBox('area', 30), box('half', 60, 40, 40, 10), box('out', 150, 120)]), section([box('free', 150, 120)])])
    const { ctx } = await openEditor(doc)
    const clipOf = (id: string) => ctx.pages.value.flatMap((p) => p.blocks).find((l) => l.block.id === id)?.placeClip
    expect(clipOf('half')).toEqual([{ x: 60, y: 40, w: 20, h: 10 }])
    expect(clipOf('out')).toEqual([])
    expect(clipOf('area')).toBeUndefined()
    expect(clipOf('free')).toBeUndefined()
    const template = await openEditor(doc, { template: true })
    expect(template.ctx.pages.value.flatMap((p) => p.blocks).some((l) => l.placeClip !== undefined)).toBe(false)
    expect(withPlaceClips(doc, ctx.pages.value, true)).toBe(ctx.pages.value)
  })

  it('follows a section that becomes governed, and one that stops being governed, in the open editor', async () => {
    const { ctx, editor } = await openEditor(docOf([section([box('area', 30, 30, 60, 60), box('half', 60, 40, 40, 10)])]))
    const clipOf = (id: string) => ctx.pages.value.flatMap((p) => p.blocks).find((l) => l.block.id === id)?.placeClip
    expect(clipOf('half')).toBeUndefined()
    editor.gestures.patch(sectionOf(ctx, 'area'), 'area', { fill: true, allowPlace: true })
    expect(clipOf('half')).toEqual([{ x: 60, y: 40, w: 30, h: 10 }])
    editor.gestures.patch(sectionOf(ctx, 'area'), 'area', { fill: null, allowPlace: null } as never)
    expect(clipOf('half')).toBeUndefined()
  })
})

describe('a table inserted into a governed section of a filled document', () => {
  const clipOf = (ctx: { pages: { value: PageRecord[] } }, id: string) => ctx.pages.value.flatMap((p) => p.blocks).find((l) => l.block.id === id)?.placeClip

  it('goes into the first place area, fitted to its width, and is painted whole', async () => {
    const { ctx } = await openEditor(governedDoc())
    ctx.activeSection.value = sectionOf(ctx, 'area')
    ctx.addBlock('table', { rows: 2, cols: 2 })
    const made = ctx.selectedBlock.value!
    expect(made).toMatchObject({ kind: 'table', x: 20, y: 30, w: 60 })
    expect(clipOf(ctx, made.id)).toBeUndefined()
    expect(warnings()).toEqual([])
  })

  it('is not made where the template leaves no place area, and the user is told why', async () => {
    // A cover of fixed template content only.
    const { ctx } = await openEditor(docOf([section([box('frame', 20, 20, 170, 30, { fill: false, locked: true })])]))
    const s = sectionOf(ctx, 'frame')
    ctx.activeSection.value = s
    ctx.addBlock('table', { rows: 2, cols: 2 })
    expect(ctx.doc.value!.pages[s].blocks.map((b) => b.id)).toEqual(['frame'])
    expect(warnings()).toEqual([NO_PLACE_AREA])
  })
})

describe('typed text', () => {
  it('becomes one escaped paragraph per line', () => {
    expect(typedHtml('a&b\r\n\nc')).toBe('<p>a&amp;b</p><p><br></p><p>c</p>')
  })
})

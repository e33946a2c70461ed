// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest'
import { nextTick } from 'vue'
import { NO_IMAGE_PASTE, NO_PASTE_TEXT } from '../../src/editor/clipboard/clipboardMembers'
import { UNREADABLE_PICTURE } from '../../src/images/imageFile'
import { PASTE_BLOCK_LIMIT, parsePastedBlocks, placePastedBlocks, readPastedBlocks } from '../../src/editor/clipboard/pastedBlocks'
import { BLOCKS_TYPE, setSystemClipboard, type ClipItem, type SystemClipboard } from '../../src/editor/clipboard/systemClipboard'
import { CLIPBOARD_JSON_DEPTH, nestsWithin } from '../../src/editor/clipboard/clipboardJson'
import { PASTE_CELL_LIMIT, parsePastedCells } from '../../src/editor/clipboard/pastedCells'
import { CELLS_CLIPBOARD_TYPE, copiedCells } from '../../src/table'
import type { BlockRecord } from '../../src/model/types'
import { box, docOf, notices, openEditor, resetEnvironment, section } from '../editor-core/fixtures'

/** A clipboard in memory that accepts only the types a WebKitGTK view carries (optional). */
function memoryClipboard(items: ClipItem[] = [], options: { customTypes?: boolean; readable?: boolean } = {}) {
  const state = { items }
  const clipboard: SystemClipboard = {
    async read() {
      if (options.readable === false) throw new Error('denied')
      return state.items
    },
    async write(item) {
      if (options.customTypes === false && Object.keys(item).some((t) => t.startsWith('web '))) throw new Error('type')
      state.items = [item]
    },
  }
  return { clipboard, state }
}

afterEach(() => {
  setSystemClipboard(undefined)
  resetEnvironment()
})

const group = () => [
  { id: 'g', kind: 'group', layout: 'float', x: 0, y: 0, w: 0, h: 0 },
  box('m1', 40, 60, 10, 10, { parentId: 'g' }),
  box('m2', 55, 60, 10, 10, { parentId: 'g' }),
  box('m3', 40, 75, 10, 10, { parentId: 'g' }),
]

describe('pasted block records', () => {
  it.each([
    ['no list', { id: 'a' }],
    ['a list of nothing usable', [1, 'x', null]],
    ['an empty list', []],
    ['more blocks than the limit', Array.from({ length: PASTE_BLOCK_LIMIT + 1 }, (_, i) => box(`b${i}`, 0, 0))],
  ])('refuses %s', (_n, raw) => {
    expect(readPastedBlocks(raw)).toBeNull()
  })

  it('drops what is no block, cleans rich text and gives id-less records an id', () => {
    const list = readPastedBlocks([
      7,
      { kind: 'text', layout: 'float', x: 1, y: 2, text: '<b onclick="steal()">甲</b><script>bad()</script>' },
    ])!
    expect(list).toHaveLength(1)
    expect(list[0].text).not.toMatch(/script|onclick/)
    expect(list[0].text).toContain('甲')
    expect(list[0].id).toMatch(/.+/)
  })

  it('treats text that is no JSON as absent', () => {
    expect(parsePastedBlocks('{oops')).toBeNull()
    expect(parsePastedBlocks('')).toBeNull()
  })

  it.each([
    ['body paste keeps the set together at the origin', { origin: { x: 20, y: 30 }, area: null, documentMode: false }, [[20, 30], [35, 30], [20, 45]]],
    ['header paste sets the bottom on the body edge', { origin: { x: 0, y: 0 }, area: { kind: 'header', top: 15, bottom: 15 }, documentMode: false }, [[0, -10], [15, -10], [0, 5]]],
    ['footer paste stays inside the footer', { origin: { x: 0, y: 0 }, area: { kind: 'footer', top: 15, bottom: 15 }, documentMode: false }, [[0, 0], [15, 0], [0, 5]]],
  ] as const)('%s', (_n, placement, expected) => {
    const source = readPastedBlocks(group())!
    const placed = placePastedBlocks(source, placement as never)
    expect(placed.slice(1).map((b) => [b.x, b.y])).toEqual(expected)
    const newGroup = placed[0].id
    expect(new Set(placed.map((b) => b.id)).size).toBe(4)
    expect(placed.some((b) => source.some((s) => s.id === b.id))).toBe(false)
    expect(placed.slice(1).every((b) => b.parentId === newGroup)).toBe(true)
  })

  it('unlinks a member whose group was not pasted and drops fill marks in document mode', () => {
    const [b] = placePastedBlocks(
      readPastedBlocks([box('x', 10, 10, 10, 10, { parentId: 'elsewhere', locked: true, fill: true, fillCells: { '0:0': true }, deletable: false })])!,
      { origin: { x: 5, y: 5 }, area: null, documentMode: true },
    )
    expect(b).toMatchObject({ parentId: null, locked: false, x: 5, y: 5 })
    expect(['fill', 'fillCells', 'deletable'].filter((k) => k in b)).toEqual([])
  })
})

describe('copy and paste in the editor', () => {
  it('copies a group with its members and pastes a new group at the page origin; one undo removes it', async () => {
    const { ctx, blockIds } = await openEditor(docOf([section(group())]), { template: true })
    ctx.selectBlockById(0, 'g')
    await ctx.copyBlock()
    expect(notices.at(-1)).toEqual(['success', '已复制 4 个块'])
    await ctx.pasteBlock()
    const ids = blockIds(0)
    expect(ids).toHaveLength(8)
    const pasted = ctx.doc.value!.pages[0].blocks.slice(4)
    expect(ctx.selectedIds.value).toEqual([pasted[0].id])
    // A selected group gives no reference: left margin + 5 and top margin + 5 of the first page.
    expect(pasted.slice(1).map((b) => [b.x, b.y])).toEqual([[20, 20], [35, 20], [20, 35]])
    ctx.undo()
    expect(blockIds(0)).toEqual(['g', 'm1', 'm2', 'm3'])
  })

  it('after a new section the canvas is sent to it and a paste lands on its first page', async () => {
    const { editor, ctx } = await openEditor(docOf([section([box('a', 40, 50)])]))
    const shown: number[] = []
    editor.frame.attachViews({ viewSize: () => null, scrollToPage: (pageNo) => shown.push(pageNo), insertToken() {} })
    const own = ctx.doc.value!.pages.findIndex((s) => s.blocks.some((b) => b.id === 'a'))
    ctx.selectBlockById(own, 'a')
    await ctx.copyBlock()
    ctx.addSection()
    await nextTick()
    const added = ctx.doc.value!.pages.findIndex((s) => s.fillAdded === true)
    const page = ctx.pages.value.find((p) => p.section === added)!
    expect(shown).toEqual([page.pageNo])
    await ctx.pasteBlock()
    const [copy] = ctx.doc.value!.pages[added].blocks
    // No selection in the new section: left margin + 5 and top margin + 5 of its page.
    expect([copy.x, copy.y]).toEqual([20, 20])
    expect(ctx.doc.value!.pages[own].blocks.map((b) => b.id)).toEqual(['a'])
  })

  it('pastes 5 mm right of and below two selected plain blocks', async () => {
    const { ctx } = await openEditor(docOf([section([box('a', 40, 50), box('b', 70, 65)])]), { template: true })
    ctx.selectMany([{ section: 0, block: 'a' }, { section: 0, block: 'b' }])
    await ctx.copyBlock()
    await ctx.pasteBlock()
    const copies = ctx.doc.value!.pages[0].blocks.slice(2)
    expect(copies.map((b) => [b.x, b.y])).toEqual([[45, 55], [75, 70]])
    expect(copies.map((b) => b.id)).not.toContain('a')
  })

  it('pastes at the place point of a press, into its section, and uses the point up', async () => {
    const { ctx, editor } = await openEditor(docOf([section([box('a', 40, 50)]), section([box('z', 10, 10)])]), { template: true, whole: true })
    const at = (id: string) => ctx.doc.value!.pages.findIndex((s) => s.blocks.some((b) => b.id === id))
    ctx.selectBlockById(at('a'), 'a')
    await ctx.copyBlock()
    ctx.selectMany([])
    editor.gestures.pressPoint(at('z'), 100, 120)
    await ctx.pasteBlock()
    expect(ctx.doc.value!.pages[at('z')].blocks.slice(1).map((b) => [b.x, b.y])).toEqual([[100, 120]])
    expect(editor.gestures.placePoint.value).toBeNull()
  })

  it('pasted text goes to the place point of a press, in its section, and uses the point up', async () => {
    setSystemClipboard(memoryClipboard([{ 'text/plain': '工步三' }] as ClipItem[]).clipboard)
    const { ctx, editor } = await openEditor(docOf([section([box('a', 40, 50)]), section([box('z', 10, 10)])]), { template: true, whole: true })
    const at = (id: string) => ctx.doc.value!.pages.findIndex((s) => s.blocks.some((b) => b.id === id))
    editor.gestures.pressPoint(at('z'), 150, 120)
    await ctx.pasteBlock()
    const pasted = ctx.doc.value!.pages[at('z')].blocks.slice(1)
    expect(pasted.map((b) => [b.kind, b.x, b.y])).toEqual([['text', 150, 120]])
    expect(editor.gestures.placePoint.value).toBeNull()
  })

  it('pastes into the edited header with its bottom on the body edge', async () => {
    const { editor, ctx } = await openEditor(docOf([section([box('a', 40, 50, 20, 8)])]), { template: true, whole: true })
    ctx.selectBlockById(0, 'a')
    await ctx.copyBlock()
    editor.frame.editArea(0, 'header')
    await ctx.pasteBlock()
    const pasted = ctx.doc.value!.pages[0].blocks.at(-1)!
    expect(pasted).toMatchObject({ headerFooterArea: 'header', x: 0, y: -8 })
  })

  it.each([
    ['blocks beside a picture paste the blocks', () => [{ [BLOCKS_TYPE]: JSON.stringify([box('q', 1, 1)]), 'image/png': new Uint8Array([137, 80]) }], 'blocks'],
    ['a picture that does not decode is refused with a clear message', () => [{ 'image/png': new Uint8Array([137, 80, 78, 71]) }], 'image'],
    ['spaces only are refused', () => [{ 'text/plain': '   ' }], 'nothing'],
    ['text becomes a text block', () => [{ 'text/plain': '工步一' }], 'text'],
    ['a malformed blocks item falls through to the text', () => [{ [BLOCKS_TYPE]: '[{', 'text/plain': '工步二' }], 'text'],
  ] as const)('system clipboard: %s', async (_n, items, outcome) => {
    setSystemClipboard(memoryClipboard(items() as ClipItem[]).clipboard)
    const { ctx } = await openEditor(docOf([section([])]), { template: true })
    await ctx.pasteBlock()
    const blocks = ctx.doc.value!.pages[0].blocks
    if (outcome === 'blocks') expect(blocks.map((b) => b.kind)).toEqual(['shape'])
    if (outcome === 'image') expect([blocks.length, notices.at(-1)]).toEqual([0, ['warning', UNREADABLE_PICTURE]])
    if (outcome === 'nothing') expect([blocks.length, notices.at(-1)]).toEqual([0, ['warning', NO_PASTE_TEXT]])
    if (outcome === 'text') expect(blocks.map((b) => b.kind)).toEqual(['text'])
  })

  it('pastes from its own copy when the clipboard cannot be read; another editor has none of it', async () => {
    setSystemClipboard(memoryClipboard([], { readable: false }).clipboard)
    const source = await openEditor(docOf([section([box('a', 40, 50)])]), { template: true })
    source.ctx.selectBlockById(0, 'a')
    await source.ctx.cutBlock()
    expect(source.ctx.doc.value!.pages[0].blocks).toEqual([])
    await source.ctx.pasteBlock()
    expect(source.ctx.doc.value!.pages[0].blocks).toHaveLength(1)
    const other = await openEditor(docOf([section([])]), { template: true })
    await other.ctx.pasteBlock()
    expect(other.ctx.doc.value!.pages[0].blocks).toEqual([])
  })

  it('blocks copied in one editor paste in another through the system clipboard', async () => {
    setSystemClipboard(memoryClipboard().clipboard)
    const source = await openEditor(docOf([section([box('a', 40, 50)])]), { template: true })
    source.ctx.selectBlockById(0, 'a')
    await source.ctx.copyBlock()
    const other = await openEditor(docOf([section([])]), { template: true })
    await other.ctx.pasteBlock()
    const [pasted] = other.ctx.doc.value!.pages[0].blocks
    expect(pasted).toMatchObject({ kind: 'shape', w: 20 })
    expect(pasted.id).not.toBe('a')
  })

  it('cells on the clipboard paste into the table grid being edited, else as a new table', async () => {
    const cells = [['<b onclick="x()">甲</b>', '乙']]
    setSystemClipboard(memoryClipboard([{ [CELLS_CLIPBOARD_TYPE]: JSON.stringify(cells), 'text/plain': '甲\t乙' }]).clipboard)
    const { editor, ctx } = await openEditor(docOf([section([])]), { template: true })
    const ran: unknown[] = []
    editor.gestures.setTableEditor((action) => (ran.push(action), true))
    editor.gestures.tableOpened(true)
    editor.gestures.cellSelected({ r1: 0, c1: 0, r2: 0, c2: 0 })
    await ctx.pasteBlock()
    expect(ran).toEqual(['paste'])
    expect(copiedCells()).toEqual([['<b>甲</b>', '乙']])
    expect(ctx.doc.value!.pages[0].blocks).toEqual([])
    editor.gestures.tableOpened(false)
    await ctx.pasteBlock()
    expect(ctx.doc.value!.pages[0].blocks.map((b) => [b.kind, b.rows])).toEqual([['table', [['<b>甲</b>', '乙']]]])
  })
})

describe('clipboard items from other programs', () => {
  const deep = (n: number) => '['.repeat(n) + ']'.repeat(n)

  it('measures nesting outside strings only', () => {
    expect(nestsWithin(deep(CLIPBOARD_JSON_DEPTH), CLIPBOARD_JSON_DEPTH)).toBe(true)
    expect(nestsWithin(deep(CLIPBOARD_JSON_DEPTH + 1), CLIPBOARD_JSON_DEPTH)).toBe(false)
    expect(nestsWithin(`["${'['.repeat(500)}\\", "\\"[["]`, 2)).toBe(true)
  })

  it.each([
    ['nested 10,000 deep', deep(10_000)],
    ['more cells than the limit', JSON.stringify([Array.from({ length: PASTE_CELL_LIMIT + 1 }, () => 'x')])],
    ['an empty list', '[]'],
    ['rows that are no lists', '["a"]'],
  ])('refuses cells %s', (_n, text) => {
    expect(parsePastedCells(text)).toBeNull()
  })

  it.each([
    ['blocks nested 10,000 deep', { [BLOCKS_TYPE]: `[{"kind":"text","x":1,"y":1,"v":${deep(10_000)}}]` }],
    ['cells nested 10,000 deep', { [CELLS_CLIPBOARD_TYPE]: `[[${deep(10_000)}]]` }],
  ])('%s count as absent: the text beside them is pasted', async (_n, item) => {
    setSystemClipboard(memoryClipboard([{ ...item, 'text/plain': '工步四' } as ClipItem]).clipboard)
    const { ctx } = await openEditor(docOf([section([])]), { template: true })
    await ctx.pasteBlock()
    expect(ctx.doc.value!.pages[0].blocks.map((b) => b.kind)).toEqual(['text'])
  })

  it('HTML keeps its formatting and loses scripts, handlers and script links', async () => {
    const html = '<p><b onmouseover="steal()">粗体</b><script>alert(1)</script><a href="javascript:alert(2)">链接</a><img src=x onerror="bad()"></p>'
    setSystemClipboard(memoryClipboard([{ 'text/html': html, 'text/plain': '粗体链接' }]).clipboard)
    const { ctx } = await openEditor(docOf([section([])]), { template: true })
    await ctx.pasteBlock()
    const [b] = ctx.doc.value!.pages[0].blocks
    expect(b.text).toMatch(/<b>粗体<\/b>|font-weight: ?bold[^>]*>粗体/)
    expect(b.text).not.toMatch(/script|onmouseover|onerror|javascript:|alert/i)
    expect(b.text).toContain('链接')
  })

  it('a picture the host could not hand over is reported as a failed picture paste', async () => {
    setSystemClipboard(memoryClipboard([{ 'image/png': new Uint8Array(), 'text/plain': '别的' }]).clipboard)
    const { ctx } = await openEditor(docOf([section([])]), { template: true })
    await ctx.pasteBlock()
    expect([ctx.doc.value!.pages[0].blocks.length, notices.at(-1)]).toEqual([0, ['warning', NO_IMAGE_PASTE]])
  })
})

describe('format painter', () => {
  const red = (extra: Record<string, unknown> = {}) => box('src', 10, 10, 20, 10, { bold: true, color: '#ff0000', ...extra })

  it('carries the format to one block and then disarms; a missing key is removed', async () => {
    const { ctx, block } = await openEditor(docOf([section([red(), box('t1', 40, 10, 20, 10, { italic: true, styleId: 'h1' })])]), { template: true })
    ctx.selectBlockById(0, 'src')
    delete (ctx.selectedBlock.value as BlockRecord).italic
    ctx.copyFormat()
    expect(ctx.hasFormatPainter.value).toBe(true)
    ctx.selectBlockById(0, 't1')
    ctx.applyFormat()
    expect(block('t1')).toMatchObject({ bold: true, color: '#ff0000', styleId: 'h1', x: 40 })
    expect('italic' in block('t1')).toBe(false)
    expect(ctx.hasFormatPainter.value).toBe(false)
  })

  it('a sticky painter paints several blocks, one undo step each, until cancelled', async () => {
    const { editor, ctx, block } = await openEditor(docOf([section([red(), box('t1', 40, 10), box('t2', 70, 10)])]), { template: true })
    ctx.selectBlockById(0, 'src')
    ctx.copyFormat({ sticky: true })
    for (const id of ['t1', 't2']) {
      ctx.selectBlockById(0, id)
      ctx.applyFormat()
    }
    expect([block('t1').color, block('t2').color]).toEqual(['#ff0000', '#ff0000'])
    ctx.undo()
    expect(block('t2').bold).not.toBe(true)
    expect(block('t1').bold).toBe(true)
    expect(ctx.hasFormatPainter.value).toBe(true)
    editor.gestures.cancelFormat()
    expect(ctx.hasFormatPainter.value).toBe(false)
  })
})

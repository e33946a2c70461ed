// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest'
import { dataChipHtml } from '../../src/fields'
import { bulletLines, numberLines, plainLines, writeLines } from '../../src/editor/textStyles/lineMarks'
import type { CellRange, TextEditingPort } from '../../src/editor/textStyles/textTargets'
import { docOf, notices, openEditor, resetEnvironment, section } from '../editor-core/fixtures'

afterEach(resetEnvironment)

const text = (id: string, body: string, extra: Record<string, unknown> = {}) => ({ id, kind: 'text', layout: 'float', x: 20, y: 20, w: 60, h: 10, text: body, ...extra })
const table = (id: string, extra: Record<string, unknown> = {}) => ({
  id,
  kind: 'table',
  layout: 'float',
  x: 20,
  y: 40,
  w: 60,
  h: 20,
  rows: [['甲', '乙'], ['丙', '<b>丁</b>']],
  colWidths: [30, 30],
  ...extra,
})

async function withTable(range: CellRange | null, extra: Record<string, unknown> = {}) {
  const opened = await openEditor(docOf([section([table('t', extra)])]), { template: true })
  opened.ctx.selectBlockById(0, 't')
  const port: TextEditingPort = { blockId: 't', cellRange: () => range }
  opened.editor.gestures.registerTextEditing(port)
  return opened
}

describe('line marks', () => {
  const chip = dataChipHtml('self::材料', '45钢')
  const linesOf = (t: string) => writeLines(plainLines(t))

  it.each([
    ['bullets every line, keeping lines already marked', '甲\n● 乙\n', true, '● 甲\n● 乙\n● '],
    ['removes bullet marks of every kind', '● 甲\n■乙\n丙', false, '甲\n乙\n丙'],
  ])('%s', (_n, source, on, expected) => {
    expect(writeLines(bulletLines(plainLines(source), on))).toBe(expected)
  })

  it.each([
    ['numbers lines when only some have a mark', '1. 甲\n乙', '1. 甲\n2. 乙'],
    ['removes marks when every line has one', '1. 甲\n2) 乙', '甲\n乙'],
    ['circled and lettered marks count as marks', '① 甲\na) 乙', '甲\n乙'],
    ['replaces a bullet when numbering', '● 甲', '1. 甲'],
  ])('%s', (_n, source, expected) => {
    expect(writeLines(numberLines(plainLines(source)))).toBe(expected)
  })

  it('keeps data chips whole while formatting goes', () => {
    const source = `<span style="font-weight:bold">材料：</span>${chip}<br><i>热处理</i>`
    const bulleted = writeLines(bulletLines(plainLines(source), true))
    expect(bulleted).toContain('data-src="self::材料"')
    expect(bulleted).toContain('45钢')
    expect(bulleted).not.toMatch(/font-weight|<i>/)
    expect(plainLines(bulleted).map((l) => l.map((p) => ('text' in p ? p.text : '[chip]')).join(''))).toEqual(['● 材料：[chip]', '● 热处理'])
    expect(linesOf('<b>甲</b><br>乙')).toBe('甲\n乙')
  })
})

describe('formatting a whole block', () => {
  it('bold, size and colour go to the block and detach it from its style', async () => {
    const { ctx, block } = await openEditor(docOf([section([text('a', '工艺规程', { styleId: 'h1' })])]), { template: true })
    ctx.selectBlockById(0, 'a')
    ctx.toggleTextStyle('bold')
    ctx.patchTextStyle({ fontSize: 16, color: '#c00000' })
    expect(block('a')).toMatchObject({ bold: true, fontSize: 16, color: '#c00000' })
    expect(block('a').styleId).toBeUndefined()
    expect(ctx.activeTextStyle.value).toMatchObject({ bold: true, fontSize: 16 })
  })

  it.each([
    ['underline', { underline: true }, true],
    ['alignment', { align: 'center' }, true],
    ['a frame key', { borderWidth: 1 }, false],
  ])('setting %s by hand (%o) detaches the block from its style: %s', async (_n, patch, detached) => {
    const { ctx, block } = await openEditor(docOf([section([text('a', '甲', { styleId: 'h1' })])]), { template: true })
    ctx.selectBlockById(0, 'a')
    ctx.patchSelected(patch as never)
    expect(block('a').styleId === undefined).toBe(detached)
  })

  it.each([
    ['up to the top', 95.8, 'increaseFont', 96],
    ['down at the bottom', 4, 'decreaseFont', 4],
    ['up by half a point', 10.5, 'increaseFont', 11],
    ['from no size', 0, 'decreaseFont', 10],
  ] as const)('font size steps %s', async (_n, size, op, expected) => {
    const { ctx, block } = await openEditor(docOf([section([text('a', '字', { fontSize: size })])]), { template: true })
    ctx.selectBlockById(0, 'a')
    ctx[op]()
    expect(block('a').fontSize).toBe(expected)
  })

  it('clear-format resets the block and keeps its chips', async () => {
    const chip = dataChipHtml('self::图号', 'A-1')
    const { ctx, block } = await openEditor(
      docOf([section([text('a', `<span style="color:#f00">图号</span>${chip}`, { bold: true, fontSize: 20, indent: 4 })])]),
      { template: true },
    )
    ctx.selectBlockById(0, 'a')
    ctx.clearFormat()
    expect(block('a')).toMatchObject({ bold: false, fontSize: 10.5, indent: 0, align: 'left', color: '' })
    expect(block('a').text).toContain('data-src="self::图号"')
    expect(block('a').text).not.toContain('color')
  })

  it('indent stays within 0 to 50', async () => {
    const { ctx, block } = await openEditor(docOf([section([text('a', '字', { indent: 48 })])]), { template: true })
    ctx.selectBlockById(0, 'a')
    ctx.bumpIndent(5)
    expect(block('a').indent).toBe(50)
    ctx.bumpIndent(-80)
    expect(block('a').indent).toBe(0)
  })

  it('an inline port that formats the selection takes the command instead of the block', async () => {
    const { editor, ctx, block } = await openEditor(docOf([section([text('a', '字')])]), { template: true })
    ctx.selectBlockById(0, 'a')
    const seen: unknown[] = []
    let selected = false
    editor.gestures.registerTextEditing({
      blockId: 'a',
      hasSelection: () => selected,
      applyToSelection: (p) => (seen.push(p), true),
      toggleOnSelection: (k) => (seen.push(k), true),
    })
    ctx.patchTextStyle({ color: '#00f' })
    expect([seen, block('a').color]).toEqual([[], '#00f'])
    selected = true
    ctx.patchTextStyle({ color: '#0f0' })
    ctx.toggleTextStyle('italic')
    expect(seen).toEqual([{ color: '#0f0' }, 'italic'])
    expect(block('a').color).toBe('#00f')
    expect(ctx.dirty.value).toBe(true)
    // Each command on the selection is one undo step of its own.
    ctx.undo()
    ctx.undo()
    expect(block('a').color).toBe('#00f')
    ctx.undo()
    expect(block('a').color).not.toBe('#00f')
  })
  it('a port that writes the formatted text back through the block patch still makes one undo step', async () => {
    const { editor, ctx, block } = await openEditor(docOf([section([text('a', '工艺规程')])]), { template: true })
    ctx.selectBlockById(0, 'a')
    let selected = false
    editor.gestures.registerTextEditing({
      blockId: 'a',
      hasSelection: () => selected,
      toggleOnSelection: () => (editor.gestures.patch(0, 'a', { text: '<p>工艺<span style="font-weight:bold">规程</span></p>' }), true),
    })
    const colour = block('a').color
    ctx.patchTextStyle({ color: '#00f' })
    selected = true
    const before = block('a').text
    ctx.toggleTextStyle('bold')
    expect(block('a').text).toContain('font-weight:bold')
    ctx.undo()
    expect([block('a').text, block('a').color]).toEqual([before, '#00f'])
    // The next undo takes back the step before, not a copy of the bold one.
    ctx.undo()
    expect(block('a').color).toBe(colour)
  })
})

describe('formatting table cells', () => {
  it('without a cell range bold goes to the whole block', async () => {
    const { ctx, block } = await withTable(null)
    ctx.toggleTextStyle('bold')
    expect(block('t').bold).toBe(true)
    expect(block('t').cellTextStyles ?? null).toBeNull()
  })

  it('with a range each cell gets the keys; empty values remove them', async () => {
    const { ctx, block } = await withTable({ r1: 1, c1: 1, r2: 0, c2: 0 })
    ctx.patchTextStyle({ bold: true, fontSize: 14 })
    expect(Object.keys(block('t').cellTextStyles!).sort()).toEqual(['0:0', '0:1', '1:0', '1:1'])
    expect(block('t').cellTextStyles!['1:1']).toEqual({ bold: true, fontSize: 14 })
    expect(block('t').bold).not.toBe(true)
    ctx.patchTextStyle({ fontSize: 0 })
    expect(block('t').cellTextStyles!['0:0']).toEqual({ bold: true })
    expect(ctx.activeTextStyle.value.bold).toBe(true)
  })

  it('a cell alignment equal to the block alignment removes the entry', async () => {
    const { ctx, block } = await withTable({ r1: 0, c1: 0, r2: 0, c2: 0 }, { cellAlign: 'center' })
    ctx.patchTextStyle({ cellAlign: 'right' })
    expect(block('t').cellTextStyles).toEqual({ '0:0': { align: 'right' } })
    ctx.patchTextStyle({ cellAlign: 'center' })
    expect(block('t').cellTextStyles).toBeNull()
  })

  it('fills and clears cell backgrounds, and clear-format flattens rich cells', async () => {
    const { ctx, block } = await withTable({ r1: 1, c1: 0, r2: 1, c2: 1 }, { cellTextStyles: { '1:1': { italic: true } } })
    ctx.patchTextBackground('#ffff00')
    expect(block('t').cellFills).toEqual({ '1:0': '#ffff00', '1:1': '#ffff00' })
    ctx.patchTextBackground('')
    expect(block('t').cellFills).toBeNull()
    ctx.clearFormat()
    expect(block('t').cellTextStyles).toBeNull()
    expect(block('t').rows![1]).toEqual(['丙', '丁'])
  })
})

describe('named styles', () => {
  it('applies a style, redefines it from the block and updates every user', async () => {
    const { ctx, block } = await openEditor(docOf([section([text('a', '甲'), text('b', '乙', { styleId: 'h2' })])]), { template: true })
    ctx.selectBlockById(0, 'a')
    ctx.applyStyle('h2')
    expect(block('a')).toMatchObject({ styleId: 'h2', fontFamily: 'SimHei', fontSize: 14, bold: true })
    expect(ctx.currentStyleId.value).toBe('h2')
    ctx.doc.value!.pages[0].blocks[0].fontSize = 18
    ctx.updateStyleFromSelection('h2')
    expect(block('b').fontSize).toBe(18)
    expect(ctx.doc.value!.styles!.find((s) => s.id === 'h2')!.patch.fontSize).toBe(18)
    expect(notices.at(-1)).toEqual(['success', '已修改样式「标题 2」，2 处引用一起更新'])
  })

  it('adds a numbered style to the document list and deletes it, leaving its users as they look', async () => {
    const { ctx, block } = await openEditor(docOf([section([text('a', '甲')])]), { template: true })
    expect(ctx.doc.value!.styles).toBeNull()
    ctx.selectBlockById(0, 'a')
    ctx.addStyle('  ', { fontSize: 22, color: '#123456' })
    const added = ctx.doc.value!.styles!.at(-1)!
    expect(added.name).toBe('样式 7')
    expect(block('a')).toMatchObject({ styleId: added.id, fontSize: 22, color: '#123456' })
    ctx.deleteStyle(added.id)
    expect(block('a').styleId).toBeUndefined()
    expect(block('a')).toMatchObject({ fontSize: 22, color: '#123456' })
    ctx.undo()
    expect(ctx.doc.value!.styles!.some((s) => s.id === added.id)).toBe(true)
  })

  it('clear-style returns to the body style; a locked block in document mode is left alone', async () => {
    const doc = docOf([section([text('a', '甲', { fontSize: 30, italic: true, styleId: 'h1' }), text('b', '乙', { fontSize: 30, locked: true })])])
    const { ctx, block } = await openEditor(doc)
    ctx.selectBlockById(0, 'a')
    ctx.clearStyle()
    expect(block('a')).toMatchObject({ styleId: 'body', fontSize: 10.5, fontFamily: 'SimSun' })
    expect(block('a').italic).toBe(false)
    ctx.selectMany([{ section: 0, block: 'b' }])
    ctx.applyStyle('h1')
    expect(block('b').fontSize).toBe(30)
  })
})

// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest'
import { missingRequiredFills } from '../../src/editor/io/requiredFills'
import { docOf, openEditor, resetEnvironment, section } from './fixtures'
import { newFormField } from '../../src/fields'
import { effectiveSize, round1 } from '../../src/editor/blocks/sectionGeometry'

afterEach(resetEnvironment)

const FORM = '<span class="quon-form" data-form="date"></span>'
const table = (extra: Record<string, unknown> = {}) => ({
  id: 'tb', kind: 'table', layout: 'float', x: 10, y: 10, w: 60, h: 20, name: '工序卡',
  rows: [['', '', '', ''], ['', '', FORM, '']], colWidths: [15, 15, 15, 15], rowHeights: [10, 10], ...extra,
})
const text = (extra: Record<string, unknown> = {}) => ({ id: 'tx', kind: 'text', layout: 'float', x: 10, y: 60, w: 60, h: 10, text: '', ...extra })

async function withCells(doc: ReturnType<typeof docOf>, template: boolean, r1: number, c1: number, r2 = r1, c2 = c1) {
  const opened = await openEditor(doc, { template })
  opened.ctx.selectBlockById(0, 'tb')
  opened.editor.gestures.registerTextEditing({ blockId: 'tb', cellRange: () => ({ r1, c1, r2, c2 }) })
  return opened
}

describe('fill marks', () => {
  it('marks a block in a document, locking what is not to be filled, and null clears every fill key', async () => {
    const { ctx, block } = await openEditor(docOf([section([text({ text: `<p>${FORM}</p>` })])]))
    ctx.selectBlockById(0, 'tx')
    ctx.markFill(true)
    expect(block('tx')).toMatchObject({ fill: true, fillType: 'form', locked: false })
    expect(ctx.fillMark.value).toBe(true)
    expect(ctx.fillTypeLocked.value).toBe(true)
    ctx.markAllowPlace(true)
    ctx.markFillAllowEmpty(false)
    expect(ctx.allowPlaceMark.value).toBe(true)
    expect(ctx.fillAllowEmptyMark.value).toBe(false)
    ctx.markFill(null)
    expect(block('tx')).toMatchObject({ fillCells: null, fillCellTypes: null, locked: true })
    expect(['fill', 'fillType', 'allowPlace', 'fillAllowEmpty'].filter((k) => k in block('tx'))).toEqual([])
    ctx.undo()
    expect(block('tx').fill).toBe(true)
  })

  it('adds cells of a range as fill cells, a cell with a form field as type "form", and removes one cell alone', async () => {
    const { ctx, block, editor } = await withCells(docOf([section([table()])]), true, 1, 2, 1, 3)
    ctx.markFillCells()
    expect(block('tb')).toMatchObject({ fill: false, fillCells: ['1:2', '1:3'], fillCellTypes: { '1:2': { type: 'form' } } })
    expect(ctx.cellFillMark.value).toBe(true)
    expect(ctx.fillTypeMark.value).toBe('form')
    editor.gestures.registerTextEditing({ blockId: 'tb', cellRange: () => ({ r1: 1, c1: 3, r2: 1, c2: 3 }) })
    ctx.markFillType('date')
    expect(block('tb').fillCellTypes?.['1:3']).toEqual({ type: 'date' })
    ctx.markFillCells(true)
    expect(block('tb').fillCells).toEqual(['1:2'])
  })

  it('lists two empty required cells of a named table, each by row and column', async () => {
    const { ctx, block } = await withCells(docOf([section([table({ rows: [['', '', '', ''], ['', '', '', '']] })])]), true, 1, 2, 1, 3)
    ctx.markFillCells()
    ctx.markFillAllowEmpty(false)
    expect(block('tb').fillCellTypes).toEqual({ '1:2': { allowEmpty: false }, '1:3': { allowEmpty: false } })
    expect(missingRequiredFills(ctx.doc.value!)).toEqual(['工序卡 第2行第3列', '工序卡 第2行第4列'])
  })

  it('tells whether some selected block may be deleted in a document', async () => {
    const { ctx } = await openEditor(docOf([section([text({ fill: true }), { id: 's', kind: 'shape', layout: 'float', x: 0, y: 0, w: 5, h: 5 }])]))
    ctx.selectBlockById(0, 'tx')
    expect(ctx.canDeleteSelected.value).toBe(false)
    ctx.selectMany([{ section: 0, block: 'tx' }, { section: 0, block: 's' }])
    expect(ctx.canDeleteSelected.value).toBe(true)
  })
})

describe('inserting a form field', () => {
  it('goes to the caret of a table cell and makes that cell a form fill cell', async () => {
    const { ctx, block, editor } = await openEditor(docOf([section([table()])]), { template: true })
    ctx.selectBlockById(0, 'tb')
    const inserted: string[] = []
    editor.gestures.registerTextEditing({ blockId: 'tb', cellRange: () => ({ r1: 0, c1: 1, r2: 0, c2: 1 }), insertHtml: (html) => (inserted.push(html), true) })
    ctx.insertFormField(newFormField('date'))
    expect(inserted[0]).toContain('data-form="date"')
    expect(block('tb')).toMatchObject({ fill: false, fillCells: ['0:1'], fillCellTypes: { '0:1': { type: 'form' } } })
  })

  it('becomes a text block of its own below the selected block when the host already holds a field', async () => {
    const { ctx, blockIds, block, editor } = await openEditor(docOf([section([text({ text: `<p>${FORM}</p>`, h: 10 })])]), { template: true })
    ctx.selectBlockById(0, 'tx')
    editor.gestures.registerTextEditing({ blockId: 'tx', insertHtml: () => true })
    expect(ctx.canInsertFormField.value).toBe(true)
    ctx.insertFormField(newFormField('number'))
    const id = blockIds(0).find((b) => b !== 'tx')!
    // 3 mm below the selected block's laid-out bottom.
    expect(block(id)).toMatchObject({ x: 10, y: round1(60 + effectiveSize(block('tx')).h + 3), w: 0, h: 8, fill: true, fillType: 'form', fontSize: 10.5 })
    expect(ctx.selectedIds.value).toEqual([id])
    ctx.undo()
    expect(blockIds(0)).toEqual(['tx'])
  })
})

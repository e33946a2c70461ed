// @vitest-environment happy-dom
// Form fields in the cells of a live table take values on the real editor road: the table view
// mounted inside a loaded editor, its patches applied by the editor's own canvas gestures.
import { afterEach, describe, expect, it } from 'vitest'
import { createApp, h, nextTick } from 'vue'
import TableBlock from '../../src/canvas/blocks/TableBlock.vue'
import { QUON_EDITOR_KEY } from '../../src/editor/context'
import { formFieldHtml } from '../../src/fields/formFieldOps'
import { newFormField } from '../../src/fields/formField'
import type { BlockRecord } from '../../src/model/types'
import { docOf, openEditor, resetEnvironment, section } from '../editor-core/fixtures'

afterEach(() => {
  resetEnvironment()
  document.body.innerHTML = ''
})

const TEXT_FIELD = formFieldHtml({ ...newFormField('text'), value: '旧' })
const RADIO_FIELD = formFieldHtml({ ...newFormField('radio'), options: ['合格', '不合格'] })

/** A fill table of a document: the right column holds form fields, only its cells are fill cells. */
const formTable = (extra: Record<string, unknown> = {}) => ({
  id: 'ft', kind: 'table', layout: 'float', x: 20, y: 20, w: 80, h: 20, colWidths: [30, 50], rowHeights: [10, 10],
  rows: [[TEXT_FIELD, TEXT_FIELD], ['结论', RADIO_FIELD]],
  fill: false, fillCells: ['0:1', '1:1'], fillCellTypes: { '0:1': { type: 'form' }, '1:1': { type: 'form' } },
  ...extra,
})

async function mountTable(extra: Record<string, unknown> = {}, template = false) {
  const opened = await openEditor(docOf([section([formTable(extra)])]), { template })
  const { ctx, editor } = opened
  const sectionIndex = ctx.doc.value!.pages.findIndex((s) => s.blocks.some((b) => b.id === 'ft'))
  const host = document.createElement('div')
  document.body.appendChild(host)
  const app = createApp({
    setup: () => () => h(TableBlock, {
      block: opened.block('ft'), scale: 1, w: 80, h: 20, template,
      onPatch: (patch: Partial<BlockRecord>) => editor.gestures.patch(sectionIndex, 'ft', patch),
    }),
  })
  app.provide(QUON_EDITOR_KEY, ctx)
  app.mount(host)
  await nextTick()
  const cell = (r: number, c: number) => host.querySelector<HTMLElement>(`.table-cell-text[data-r="${r}"][data-c="${c}"]`)!
  const cellText = (r: number, c: number) => opened.block('ft').rows![r][c]
  return { ...opened, host, cell, cellText }
}

const settle = () => new Promise((done) => setTimeout(done, 0))

describe('form fields in table cells', () => {
  it.each([
    // [what, template, the cell typed into, the other field's cell]
    ['a form cell of a document', false, [0, 1], [0, 0]],
    ['a typed cell of a template', true, [0, 0], [0, 1]],
  ])('a text field in %s takes a typed value as one undo step, selected in the editor', async (_what, template, [r, c], [or, oc]) => {
    const { ctx, cell, cellText } = await mountTable({}, template)
    const field = cell(r, c).querySelector<HTMLElement>('.quon-form')!
    field.click()
    expect(ctx.formFieldSelection.value?.el).toBe(field)
    const box = cell(r, c).querySelector<HTMLInputElement>('.quon-ff-inplace')!
    expect(box).not.toBeNull()
    // Typing in the box is the field's own: nothing is written until it commits.
    box.value = 'A-17'
    box.dispatchEvent(new Event('input', { bubbles: true }))
    expect(cellText(r, c)).toBe(TEXT_FIELD)
    box.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true }))
    await settle()
    expect(cellText(r, c)).toContain('data-value="A-17"')
    expect(cellText(r, c)).not.toContain('quon-ff-inplace')
    expect(cellText(or, oc)).toBe(TEXT_FIELD)
    expect(ctx.formFieldSelection.value?.options.value).toBe('A-17')
    expect(ctx.dirty.value).toBe(true)
    ctx.undo()
    expect(cellText(r, c)).toBe(TEXT_FIELD)
  })

  it('an option of a radio field in a form cell is chosen by a click and cleared by a second one', async () => {
    const { cell, cellText } = await mountTable()
    const option = () => cell(1, 1).querySelector<HTMLElement>('[data-fopt="不合格"]')!
    option().click()
    await settle()
    expect(cellText(1, 1)).toContain('data-value="不合格"')
    option().click()
    await settle()
    expect(cellText(1, 1)).not.toContain('data-value=')
    // A click beside the options changes nothing.
    const before = cellText(1, 1)
    cell(1, 1).querySelector<HTMLElement>('.quon-form')!.click()
    await settle()
    expect(cellText(1, 1)).toBe(before)
  })

  it.each([
    ['a fixed cell of a fill table', {}, false, 0, 0],
    ['a locked table without fill cells', { fillCells: null, fillCellTypes: null }, false, 0, 1],
  ])('the field of %s does not react', async (_what, extra, template, r, c) => {
    const { ctx, cell, cellText } = await mountTable(extra, template)
    cell(r, c).querySelector<HTMLElement>('.quon-form')!.click()
    await settle()
    expect(cell(r, c).querySelector('.quon-ff-inplace')).toBeNull()
    expect(ctx.formFieldSelection.value).toBeNull()
    expect(cellText(r, c)).toBe(TEXT_FIELD)
  })

  it('a click elsewhere in a cell ends the form field selection', async () => {
    const { ctx, cell } = await mountTable()
    cell(1, 1).querySelector<HTMLElement>('[data-fopt="合格"]')!.click()
    await settle()
    expect(ctx.formFieldSelection.value).not.toBeNull()
    cell(1, 0).click()
    expect(ctx.formFieldSelection.value).toBeNull()
  })
})

// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest'
import { nextTick } from 'vue'
import { bindPath } from '../../src/binding'
import { fieldMapVersion, newFormField, pickDataField, readFormField, renderDataChips, resolveField, setAttributeValue, writeFormField } from '../../src/fields'
import { docAttrDefs } from '../../src/docattrs'
import { NO_CARET_WARNING, toggledChoice } from '../../src/editor/data/dataFieldMembers'
import { docOf, openEditor, resetEnvironment, section, warnings } from './fixtures'

afterEach(resetEnvironment)

const chipDoc = () =>
  docOf([section([{ id: 't1', kind: 'text', layout: 'float', x: 20, y: 20, w: 80, h: 10, text: '<span class="quon-data" data-src="self::doc / 零件号">?</span>' }])], {
    props: [{ name: '零件号', type: 'text', value: 'A-1' }],
  })

async function activeEditor(services = {}) {
  const opened = await openEditor(chipDoc(), { services })
  await opened.editor.dataFields.mount()
  opened.editor.activate()
  await nextTick()
  return opened
}

describe('the editor data fields', () => {
  it('publish this and the other documents, and the chip follows a value set through the setter', async () => {
    const other = docOf([section([{ id: 'b9', kind: 'shape', layout: 'float', x: 0, y: 0, w: 5, h: 5 }])], { id: 'd2', title: '另一份' })
    const { ctx, editor } = await activeEditor({ listDocs: () => [other] })
    expect(docAttrDefs.value).toHaveLength(15)
    expect(resolveField('self::doc / 零件号')?.value).toBe('A-1')
    expect(resolveField('本文档 / 公司名称')?.editable).toBe(false)
    expect(resolveField('d2::doc / 名称')?.value).toBe('另一份')
    expect(bindPath('d2::b9')).toMatch(/^另一份 \/ /)
    expect(ctx.dataFields.value.get('self::doc / 零件号')?.value).toBe('A-1')

    expect(setAttributeValue('self::doc / 零件号', 'B-2')).toBe(true)
    await nextTick()
    expect(ctx.doc.value!.props.find((p) => p.name === '零件号')?.value).toBe('B-2')
    expect(resolveField('self::doc / 零件号')?.value).toBe('B-2')
    // What the page painter shows for the chip.
    const laid = ctx.pages.value.flatMap((p) => p.blocks).find((l) => l.block.id === 't1')!
    expect(renderDataChips(laid.block.text as string)).toBe('B-2')
    ctx.undo()
    await nextTick()
    expect(resolveField('self::doc / 零件号')?.value).toBe('A-1')
    editor.dispose()
    expect(setAttributeValue('self::doc / 零件号', 'C')).toBe(false)
  })

  it.each([
    ['a field of another document', 'd2::doc / 名称', 'x', false],
    ['a fixed definition', 'self::doc / 公司名称', 'x', false],
    ['a section field that is no attribute', 'self::s0 / 节名称', 'x', false],
    ['an unknown field', 'self::doc / 不存在', 'x', false],
    ['a definition the document has no value of yet', 'self::doc / 零件名称', '支架', true],
  ])('refuses or stores: %s', async (_what, ref, value, stored) => {
    const other = docOf([section([])], { id: 'd2', title: '另一份' })
    const { ctx } = await activeEditor({ listDocs: () => [other] })
    const sectionRef = ref.replace('self::s0', `self::s${ctx.doc.value!.pages[0].id}`)
    expect(setAttributeValue(sectionRef, value)).toBe(stored)
    expect(ctx.canUndo.value).toBe(stored)
    if (stored) expect(ctx.doc.value!.props.find((p) => p.name === '零件名称')).toMatchObject({ type: 'text', value: '支架', source: '' })
  })

  it('sets an unchanged value without an undo step and settles after one more layout', async () => {
    const { ctx } = await activeEditor()
    expect(setAttributeValue('self::doc / 零件号', 'A-1')).toBe(true)
    expect(ctx.canUndo.value).toBe(false)
    const before = fieldMapVersion.value
    setAttributeValue('self::doc / 零件号', 'Z')
    await nextTick()
    await nextTick()
    await nextTick()
    expect(fieldMapVersion.value - before).toBe(1)
  })

  it('inserts a chip only with a caret, through the editor-owned picker', async () => {
    const { ctx, editor, editor: { gestures } } = await activeEditor()
    await ctx.insertDataField()
    expect(warnings()).toEqual([NO_CARET_WARNING])
    const inserted: [string, unknown][] = []
    ctx.selectBlockById(0, 't1')
    // The caret is kept before the picker opens: closing a dialog may move the live one.
    let caret = 'before the picker'
    gestures.registerTextEditing({ blockId: 't1', keepCaret: () => caret, insertHtml: (html, at) => (inserted.push([html, at]), true) })
    const done = ctx.insertDataField()
    expect(editor.dataFields.picker.value).not.toBeNull()
    caret = 'after the picker'
    editor.dataFields.picker.value!.resolve({ ref: 'self::doc / 零件号', name: '零件号', value: 'A<1' })
    await done
    expect(inserted).toEqual([['<span class="quon-data" data-src="self::doc / 零件号">A&lt;1</span>', 'before the picker']])
    // The picker of the active editor is the one the field services reach; closing it picks nothing.
    const pick = pickDataField()
    editor.dataFields.picker.value!.resolve(null)
    expect(await pick).toBeNull()
  })
})

describe('the edited form field', () => {
  it('writes a patch into its element, commits, stores a bound value, and is dropped with its block', async () => {
    const { ctx } = await activeEditor()
    const el = document.createElement('span')
    writeFormField(el, { ...newFormField('text'), bind: 'self::doc / 零件号', width: 30 })
    document.body.appendChild(el)
    let commits = 0
    ctx.selectBlockById(0, 't1')
    ctx.selectFormField('t1', el, 1, 1, () => commits++, true)
    ctx.patchFormField({ value: 'C-3', width: 50 })
    expect(readFormField(el)).toMatchObject({ value: 'C-3', width: 30 })
    expect(commits).toBe(1)
    expect(ctx.doc.value!.props.find((p) => p.name === '零件号')?.value).toBe('C-3')
    el.setAttribute('data-value', 'D-4')
    ctx.syncFormFieldSelection()
    expect(ctx.formFieldSelection.value?.options.value).toBe('D-4')
    ctx.selectMany([])
    await nextTick()
    expect(ctx.formFieldSelection.value).toBeNull()
    el.remove()
  })
})

describe('references and addable data', () => {
  it('puts a picked reference into a text block of its own without a caret, as one undo step', async () => {
    const { ctx, editor, blockIds, block } = await activeEditor()
    const section = ctx.activeSection.value
    const before = blockIds(section)
    const done = ctx.insertReference()
    editor.dataFields.picker.value!.resolve({ ref: 'self::doc / 零件号', name: '零件号', value: 'A-1' })
    await done
    const id = blockIds(section).find((b) => !before.includes(b))!
    expect(block(id)).toMatchObject({ kind: 'text', w: 0, h: 8, fontSize: 10.5, layout: 'float', text: '<p><span class="quon-data" data-src="self::doc / 零件号">A-1</span></p>' })
    expect(ctx.selectedIds.value).toEqual([id])
    ctx.undo()
    expect(blockIds(section)).toEqual(before)
  })

  it('marks a page as open to added data under its page id, completing the ids first', async () => {
    const { ctx } = await activeEditor()
    const section = ctx.doc.value!.pages[0]
    section.pageIds = []
    ctx.setObjectDataAddable({ type: 'page', section: 0, seq: 0 }, true)
    expect(section.pageIds?.[0]).toBeTruthy()
    expect(section.pageDataAddable).toEqual({ [section.pageIds![0]]: true })
    ctx.setObjectDataAddable({ type: 'doc' }, true)
    expect(ctx.doc.value!.dataAddable).toBe(true)
    ctx.setObjectDataAddable({ type: 'section', index: 9 }, true)
    ctx.undo()
    expect(ctx.doc.value!.dataAddable).not.toBe(true)
  })
})

describe('toggling an option on the canvas', () => {
  it.each([
    ['a single choice takes the option', '甲', '乙', false, '乙'],
    ['a single choice drops the chosen option', '乙', '乙', false, ''],
    ['a multiple choice adds an option', '甲；丙', '乙', true, '甲,丙,乙'],
    ['a multiple choice removes an option', '甲|乙, 丙', '乙', true, '甲,丙'],
  ])('%s', (_what, value, option, multiple, next) => {
    expect(toggledChoice(value, option, multiple)).toBe(next)
  })

  it('stores the choice of a field of this document with an undo step, and leaves other documents alone', async () => {
    const other = docOf([section([])], { id: 'd2', title: '另一份', props: [{ name: '等级', type: 'option', value: '甲', options: ['甲', '乙'] }] })
    const doc = docOf([section([])], { props: [{ name: '等级', type: 'option', value: '甲', options: ['甲', '乙'] }] })
    const { ctx, editor } = await openEditor(doc, { services: { listDocs: () => [other] } })
    await editor.dataFields.mount()
    editor.activate()
    await nextTick()
    const value = () => ctx.doc.value!.props.find((p) => p.name === '等级')?.value
    editor.gestures.toggleOption('self::doc / 等级', '乙')
    await nextTick()
    expect(value()).toBe('乙')
    editor.gestures.toggleOption('self::doc / 等级', '乙')
    await nextTick()
    expect(value()).toBe('')
    ctx.undo()
    await nextTick()
    expect(value()).toBe('乙')
    // An option the field does not offer, and a field of another document, change nothing.
    editor.gestures.toggleOption('self::doc / 等级', '丙')
    editor.gestures.toggleOption('d2::doc / 等级', '乙')
    await nextTick()
    expect(value()).toBe('乙')
    expect(other.props[0].value).toBe('甲')
    // The built-in "关重件类别" is a choice the document does not hold yet: its entry is made.
    editor.gestures.toggleOption('self::doc / 关重件类别', '关键件')
    await nextTick()
    expect(ctx.doc.value!.props.find((p) => p.name === '关重件类别')).toMatchObject({ value: '关键件', options: ['一般件', '重要件', '关键件'] })
    editor.dispose()
  })
})

// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest'
import { nextTick, type Component } from 'vue'
import InsertTab from '../../src/ribbon/insert/InsertTab.vue'
import { drawingMenu, formTip, highlighted, imageMenu, sectionGroup, tableSizeText } from '../../src/ribbon/insert/insertCommands'
import { setDialogRegistry } from '../../src/editor/registries'
import { setEditorServices } from '../../src/editor/serviceAdapter'
import { box, docOf, notices, resetEnvironment, section, warnings } from '../editor-core/fixtures'
import { mountOn } from './mountTab'

afterEach(() => {
  resetEnvironment()
  setDialogRegistry(null)
  document.body.innerHTML = ''
})

const env = (drawingPicker: boolean, rangeDialog: boolean, upload: boolean, imagePicker: boolean) => ({ drawingPicker, rangeDialog, upload, imagePicker })
const keys = (items: { key: string }[] | null) => items?.map((i) => i.key) ?? null

describe('insert commands', () => {
  it.each([
    ['the desktop: upload and the range dialog', env(false, true, true, true), ['local', 'bound'], ['order', 'local', 'bound']],
    ['a web system with pickers only', env(true, false, false, true), ['order', 'bound'], ['order', 'local', 'bound']],
    ['upload without the range dialog', env(false, false, true, false), null, null],
    ['everything', env(true, true, true, false), ['order', 'local', 'bound'], null],
  ])('%s', (_, environment, drawing, image) => {
    expect(keys(drawingMenu(environment))).toEqual(drawing)
    expect(keys(imageMenu(environment))).toEqual(image)
  })

  it.each([
    [false, undefined, undefined, { addSection: true, blankPage: true }],
    [false, undefined, false, { addSection: false, blankPage: true }],
    [true, '全文', false, { addSection: true, blankPage: true }],
    [true, ' 工序 ', undefined, null],
    [false, '工序', undefined, { addSection: true, blankPage: true }],
  ])('section group of template %s, type %j, sectionAddable %j', (isTemplate, type, addable, group) => {
    expect(sectionGroup(isTemplate, type, addable)).toEqual(group)
  })

  it('the size picker highlights up to the hovered cell and names it', () => {
    expect(tableSizeText(null)).toBe('选择表格行列数')
    expect(tableSizeText({ r: 3, c: 5 })).toBe('3 行 × 5 列')
    expect([highlighted({ r: 3, c: 5 }, { r: 3, c: 5 }), highlighted({ r: 4, c: 1 }, { r: 3, c: 5 }), highlighted({ r: 1, c: 1 }, null)]).toEqual([true, false, false])
    expect([formTip('date', true), formTip('date', false)]).toEqual(['点开弹出日历选日期，也可以手工输入', '请先选中内容块，或把光标放进文字块 / 表格单元格'])
  })
})

const plainDoc = () => docOf([section([box('s', 20, 20)], { name: '正文' })])

describe('the Insert tab on an editor', () => {
  it('inserts text, a sized table, a section and a blank page through the editor', async () => {
    const m = await mountOn(InsertTab, plainDoc(), { template: true, whole: true })
    const doc = m.ctx.doc.value!
    const body = doc.pages.findIndex((s) => s.name === '正文')
    m.ctx.activeSection.value = body
    await m.click('[data-command="insert-text"]')
    expect(doc.pages[body].blocks.at(-1)).toMatchObject({ kind: 'text', fontSize: 10.5 })

    await m.click('[data-command="insert-table-menu"] .ribbon-popup__trigger')
    const cell = m.q('[data-cell="3:5"]')!
    cell.dispatchEvent(new Event('mouseenter'))
    await nextTick()
    expect(m.q('[data-role="table-size-text"]')!.textContent).toBe('3 行 × 5 列')
    expect(m.el.querySelectorAll('.table-size__cell.is-on')).toHaveLength(15)
    cell.click()
    await nextTick()
    const table = doc.pages[body].blocks.at(-1)!
    expect([table.kind, table.rows!.length, table.rows![0].length]).toEqual(['table', 3, 5])
    expect(m.q('.table-size')).toBeNull()

    const sections = doc.pages.length
    await m.click('[data-command="insert-section"]')
    expect(m.ctx.doc.value!.pages.length).toBe(sections + 1)
    m.ctx.activeSection.value = body
    const pages = m.pagesOf(body).length
    await m.click('[data-command="insert-blank-page"]')
    expect(m.pagesOf(body).length).toBe(pages + 1)
    m.unmount()
  })

  it('arms a shape from the gallery and closes it', async () => {
    const m = await mountOn(InsertTab, plainDoc())
    await m.click('[data-command="insert-shape"] .ribbon-popup__trigger')
    expect(m.el.querySelectorAll('.shape-gallery__item').length).toBeGreaterThan(100)
    await m.click('[data-shape="ellipse"]')
    expect(notices.at(-1)).toEqual(['info', '在画布上按住拖动绘制形状，按 Esc 取消。'])
    expect(m.q('.shape-gallery')).toBeNull()
    m.unmount()
  })

  it('form buttons wait for a block or caret, then insert the field of their kind', async () => {
    const m = await mountOn(InsertTab, plainDoc())
    expect(m.disabled('insert-form-date')).toBe(true)
    expect(m.cmd('insert-form-date')!.title).toBe('请先选中内容块，或把光标放进文字块 / 表格单元格')
    await m.click('[data-command="insert-form-date"]')
    const count = () => m.ctx.doc.value!.pages.flatMap((s) => s.blocks).length
    const before = count()
    expect(before).toBe(1)
    const at = m.ctx.doc.value!.pages.findIndex((s) => s.name === '正文')
    m.ctx.selectBlockById(at, 's')
    await nextTick()
    expect(m.disabled('insert-form-date')).toBe(false)
    await m.click('[data-command="insert-form-date"]')
    const made = m.ctx.doc.value!.pages[at].blocks.at(-1)!
    expect(made.fillType).toBe('form')
    expect(made.text).toContain('date')
    m.unmount()
  })

  it('hands drawings, images, references, data fields and template pages to their operations', async () => {
    setEditorServices({ uploadAsset: () => 'md5' })
    setDialogRegistry({ range: {} as Component, image: {} as Component })
    const m = await mountOn(InsertTab, plainDoc())
    const spies = {
      openDrawingInsert: vi.fn(async () => {}),
      openImageInsert: vi.fn(async () => {}),
      insertReference: vi.fn(async () => {}),
    }
    Object.assign(m.ctx, spies)
    await m.click('[data-command="insert-drawing-menu"] .ribbon-popup__trigger')
    expect([...m.el.querySelectorAll('[data-command="insert-drawing-menu"] .insert-menu__item')].map((e) => e.textContent)).toEqual(['本地上传', '引用对象…'])
    await m.click('[data-command="insert-drawing-local"]')
    await m.click('[data-command="insert-image-menu"] .ribbon-popup__trigger')
    await m.click('[data-command="insert-image-order"]')
    await m.click('[data-command="insert-reference"]')
    expect(spies.openDrawingInsert).toHaveBeenCalledWith('local')
    expect(spies.openImageInsert).toHaveBeenCalledWith('order')
    expect(spies.insertReference).toHaveBeenCalledOnce()
    await m.click('[data-command="insert-data-field"]')
    expect(warnings()).toEqual(['请先把光标放进文字块或表格单元格再插入数据'])
    await m.click('[data-command="insert-template-page"]')
    expect(notices.at(-1)).toEqual(['info', '当前环境不支持从模板库插入模板页。'])
    m.unmount()
  })

  it('shows no image button without an image picker, and no section group in a typed template', async () => {
    const m = await mountOn(InsertTab, plainDoc(), { template: true })
    expect(m.cmd('insert-image')).toBeNull()
    expect(m.cmd('insert-drawing')).toBeNull()
    expect([m.cmd('insert-section'), m.cmd('insert-blank-page')]).toEqual([null, null])
    m.unmount()
  })
})

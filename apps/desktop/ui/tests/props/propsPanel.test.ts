// @vitest-environment happy-dom
// The property pane on a real editor: each selection shows its panel, and what a user types
// reaches the document through the editor's operations, checked and held to range.
import { afterEach, describe, expect, it } from 'vitest'
import { nextTick } from 'vue'
import QuonPropsPanel from '../../src/props/QuonPropsPanel.vue'
import { mountOn } from '../ribbon/mountTab'
import { box, docOf, resetEnvironment, section, warnings } from '../editor-core/fixtures'

afterEach(resetEnvironment)

const text = (id: string, extra: Record<string, unknown> = {}) =>
  ({ id, kind: 'text', layout: 'float', x: 10, y: 10, w: 40, h: 10, text: '<p>字</p>', ...extra })

/** Types into the text field of a labelled row and leaves it. */
async function typeInto(el: HTMLElement, label: string, value: string, nth = 0) {
  const input = el.querySelectorAll<HTMLInputElement>(`[data-field="${label}"] input`)[nth]
  if (!input) throw new Error(`no field ${label}`)
  input.value = value
  input.dispatchEvent(new Event('input', { bubbles: true }))
  input.dispatchEvent(new Event('change', { bubbles: true }))
  await nextTick()
  await nextTick()
  return input
}

/** The change handlers the pane gave its colour pickers, in page order. */
function colourPickers(root: unknown): ((value: unknown) => void)[] {
  const found: ((value: unknown) => void)[] = []
  const visit = (v: any) => {
    if (!v || typeof v !== 'object') return
    if (v.component) {
      if (v.component.type?.name === 'ElColorPicker') found.push(v.props.onChange)
      visit(v.component.subTree)
    }
    if (Array.isArray(v.children)) v.children.forEach(visit)
  }
  visit(root)
  return found
}

const fields = (el: HTMLElement) => [...el.querySelectorAll('[data-field]')].map((f) => f.getAttribute('data-field'))

describe('block panels', () => {
  it('a text block: size, padding and line width are held to their ranges and precision', async () => {
    const m = await mountOn(QuonPropsPanel, docOf([section([text('t1')])]))
    m.ctx.selectBlockById(0, 't1')
    await nextTick()
    expect(m.q('.quon-props')!.dataset.propsPanel).toBe('text')
    expect(fields(m.el)).toEqual(expect.arrayContaining(['名称', 'X (mm)', '宽 (mm)', '高 (mm)', '内边距 左右 / 上下 (mm)', '边框', '线宽', '圆角', '背景颜色']))
    await typeInto(m.el, '宽 (mm)', '2')
    await typeInto(m.el, '高 (mm)', '18.26')
    await typeInto(m.el, '内边距 左右 / 上下 (mm)', '99')
    const width = await typeInto(m.el, '线宽', '0.26')
    const b = m.block('t1')
    expect([b.w, b.h, b.fixedHeight, b.paddingX, b.borderWidth]).toEqual([6, 18.3, true, 30, 0.26])
    expect(width.value).toBe('0.26')
    // A width that is no number stores 0 and the field shows the default again.
    expect((await typeInto(m.el, '线宽', 'abc')).value).toBe('0.26')
    expect(m.block('t1').borderWidth).toBe(0)
    m.unmount()
  })

  it('a colour that is no colour is refused with a message and nothing is stored', async () => {
    const m = await mountOn(QuonPropsPanel, docOf([section([text('t1', { bgColor: '#ffffff' })])]))
    m.ctx.selectBlockById(0, 't1')
    await nextTick()
    const [border, background] = colourPickers((m.el as any)._vnode)
    background('red;background:url(x)')
    border('#12')
    expect([m.block('t1').bgColor, m.block('t1').borderColor ?? '']).toEqual(['#ffffff', ''])
    expect(m.ctx.canUndo.value).toBe(false)
    expect(warnings()).toEqual(['颜色无效，未修改', '颜色无效，未修改'])
    background('#00ff00')
    background(null)
    border('rgba(0, 0, 0, 0.5)')
    expect([m.block('t1').bgColor, m.block('t1').borderColor]).toEqual(['', 'rgba(0, 0, 0, 0.5)'])
    m.unmount()
  })

  it('a shading preset on a block without colour paints in the pattern grey', async () => {
    const m = await mountOn(QuonPropsPanel, docOf([section([text('t1')])]))
    m.ctx.selectBlockById(0, 't1')
    await nextTick()
    await m.click('[data-shade="grid"]')
    expect([m.block('t1').bgPattern, m.block('t1').bgColor]).toEqual(['grid', '#8c8c8c'])
    m.ctx.undo()
    expect(m.block('t1').bgPattern ?? '').toBe('')
    m.unmount()
  })

  it('a shape has its own panel without the block frame; a line takes no fill', async () => {
    const m = await mountOn(QuonPropsPanel, docOf([section([box('s1', 10, 10, 20, 10, { shape: 'line' }), box('s2', 40, 10)])]))
    m.ctx.selectBlockById(0, 's1')
    await nextTick()
    expect(m.q('.quon-props')!.dataset.propsPanel).toBe('shape')
    expect(fields(m.el)).not.toContain('X (mm)')
    expect(m.q('[data-field="填充方式"] input')!.hasAttribute('disabled')).toBe(true)
    m.ctx.selectBlockById(0, 's2')
    await nextTick()
    expect(m.q('[data-field="填充方式"] input')!.hasAttribute('disabled')).toBe(false)
    await typeInto(m.el, '轮廓', '5')
    expect(m.block('s2').shapeStrokeWidth).toBe(3)
    m.unmount()
  })
})

describe('document, section and page panels', () => {
  it('in a template the section panel offers every page-adding mode and types the section once', async () => {
    const m = await mountOn(QuonPropsPanel, docOf([section([]), section([])]), { template: true, whole: true })
    const index = m.ctx.doc.value!.pages.findIndex((s) => s.role === 'content')
    m.ctx.selectSectionTarget(index)
    await nextTick()
    expect(m.q('.quon-props')!.dataset.propsPanel).toBe('section')
    m.ctx.setSectionAddPageMode(index, 'both')
    expect(m.ctx.doc.value!.pages[index].addPageMode).toBe('both')
    await typeInto(m.el, '页边距', '', 0)
    await typeInto(m.el, '页边距', '80', 1)
    const s = m.ctx.doc.value!.pages[index]
    expect([s.marginTop, s.marginBottom]).toEqual([15, 50])
    await typeInto(m.el, '节名称', '工序十')
    expect(m.ctx.sectionLabels.value[index]).toBe('工序十')
    m.unmount()
  })

  it('in a document the panels are read-only and margins cannot change', async () => {
    const m = await mountOn(QuonPropsPanel, docOf([section([], { marginLeft: 20, name: '内容' })], { title: '' }))
    expect(m.q('[data-panel="doc"]')!.textContent).toContain('未命名工艺规程')
    const index = m.ctx.doc.value!.pages.findIndex((s) => s.name === '内容')
    m.ctx.selectSectionTarget(index)
    await nextTick()
    expect(m.q('[data-field="页边距"]')!.textContent).toContain('上 15 · 下 15 · 左 20 · 右 15 mm')
    expect(m.q('[data-field="节名称"] input')).toBeNull()
    m.ctx.setSectionMarginAt(index, 'top', 30)
    expect(warnings()).toEqual(['编写工艺规程时不允许修改页边距。'])
    m.ctx.selectPageTarget(index, 7)
    await nextTick()
    expect(m.q('[data-field="全文页码"]')!.textContent).toContain('—')
    m.unmount()
  })

  it('a typed template shows the first section margins on the document panel; a whole one the section switch', async () => {
    const typed = await mountOn(QuonPropsPanel, docOf([section([])]), { template: true })
    expect(fields(typed.el)).toContain('页边距')
    expect(fields(typed.el)).not.toContain('编写工艺规程时可新增节')
    typed.unmount()
    const whole = await mountOn(QuonPropsPanel, docOf([section([])], { templateType: '全文' }), { template: true, whole: true })
    expect(fields(whole.el)).toContain('编写工艺规程时可新增节')
    expect(fields(whole.el)).not.toContain('页边距')
    whole.unmount()
  })
})

describe('the form field panel', () => {
  it('a selected form field shows its own panel; typed options are cleaned and the value follows them', async () => {
    const { formFieldHtml } = await import('../../src/fields/formFieldOps')
    const { newFormField } = await import('../../src/fields/formField')
    const m = await mountOn(QuonPropsPanel, docOf([section([text('t1')])]))
    m.ctx.selectBlockById(0, 't1')
    const holder = document.createElement('div')
    holder.innerHTML = formFieldHtml({ ...newFormField('checkbox'), options: ['甲', '乙'], value: '甲,乙' })
    document.body.appendChild(holder)
    let commits = 0
    m.ctx.selectFormField('t1', holder.firstElementChild!, 1, 1, () => commits++)
    await nextTick()
    expect(m.q('.quon-props')!.dataset.propsPanel).toBe('formField')
    expect(m.q('.props-title')!.textContent).toContain('表单域 · 多选组')
    const options = m.q<HTMLTextAreaElement>('[data-field="选项（一行一个）"] textarea')!
    options.value = '乙 | 丙\n丙\n'
    options.dispatchEvent(new Event('input', { bubbles: true }))
    options.dispatchEvent(new Event('change', { bubbles: true }))
    await nextTick()
    expect(m.ctx.formFieldSelection.value!.options).toMatchObject({ options: ['乙', '丙'], value: '乙' })
    expect(commits).toBe(1)
    await typeInto(m.el, '内边距 左右 / 上下 (mm)', '12')
    expect(m.ctx.formFieldSelection.value!.options.padX).toBe(10)
    holder.remove()
    m.unmount()
  })
})

describe('a bound block', () => {
  it('hides its name, border and shading, names its source and can be unbound', async () => {
    const { notices } = await import('../editor-core/fixtures')
    const bound = { id: 'i1', kind: 'image', layout: 'float', x: 10, y: 10, w: 30, h: 20, bind: 'doc-1::src-9', image: null }
    const m = await mountOn(QuonPropsPanel, docOf([section([bound])]))
    m.ctx.selectBlockById(0, 'i1')
    await nextTick()
    const shown = fields(m.el)
    expect(shown).toEqual(expect.arrayContaining(['X (mm)', '宽 (mm)', '引用对象']))
    for (const hidden of ['名称', '边框', '背景颜色', '图片']) expect(shown).not.toContain(hidden)
    expect(m.q('.bind-path')!.textContent).toBe('doc-1::src-9')
    // Without a picker of blocks the environment says so and nothing changes.
    await m.click('[data-bind-pick]')
    expect(notices.at(-1)).toEqual(['info', '当前环境不支持选择引用对象'])
    await m.click('[data-bind-clear]')
    expect(m.block('i1').bind).toBe('')
    await nextTick()
    expect(fields(m.el)).toContain('名称')
    m.unmount()
  })
})

describe('the form field\'s data source', () => {
  it.each([
    ['radio', ['option', 'bool']],
    ['select', ['option', 'multiselect']],
    ['number', ['number']],
  ])('a %s field asks the picker for %o sources and takes the picked field', async (kind, types) => {
    const { formFieldHtml } = await import('../../src/fields/formFieldOps')
    const { newFormField } = await import('../../src/fields/formField')
    const { ownFieldServices } = await import('../../src/fields/fieldServices')
    const m = await mountOn(QuonPropsPanel, docOf([section([text('t1')])]))
    m.ctx.selectBlockById(0, 't1')
    const holder = document.createElement('div')
    holder.innerHTML = formFieldHtml({ ...newFormField(kind as 'radio'), bind: 'self::旧', bindFn: 'split:1' })
    document.body.appendChild(holder)
    m.ctx.selectFormField('t1', holder.firstElementChild!, 1, 1, () => {})
    await nextTick()
    const asked: unknown[] = []
    const release = ownFieldServices({
      pickDataField: async (scope) => (asked.push(scope), { ref: 'self::结论', label: '结论', value: '合格', options: ['合格', '返修'] }),
      setAttributeValue: () => false,
    })
    await m.click('[data-field="关联数据"] button[title="更换数据来源"]')
    await new Promise((r) => setTimeout(r, 0))
    expect(asked[0]).toMatchObject({ selected: 'self::旧', fn: 'split:1', allowTypes: types })
    expect(m.ctx.formFieldSelection.value!.options).toMatchObject({ bind: 'self::结论', bindFn: '', value: '合格' })
    release()
    holder.remove()
    m.unmount()
  })
})

describe('the table panels', () => {
  const grid = (rows: number, cols: number) => Array.from({ length: rows }, () => Array<string>(cols).fill(''))
  const tableBlock = (extra: Record<string, unknown> = {}) => ({
    id: 'tb', kind: 'table', layout: 'float', x: 10, y: 10, w: 60, h: 30, rows: grid(3, 3), colWidths: [20, 20, 20], rowHeights: [10, 10, 10], borderWidth: 0.26, ...extra,
  })
  const open = async (extra: Record<string, unknown> = {}) => {
    const m = await mountOn(QuonPropsPanel, docOf([section([tableBlock(extra)])]))
    m.ctx.selectBlockById(0, 'tb')
    await nextTick()
    return m
  }

  it('the table panel: presets, outer width kept to hundredths, row height, flow; one undo step each', async () => {
    const m = await open()
    expect(m.q('.quon-props')!.dataset.propsPanel).toBe('table')
    expect(fields(m.el)).toEqual(expect.arrayContaining(['边框', '外框', '内框', '圆角', '整表数据（表格数据）', '行高 (mm，0 = 按字号自适应)']))
    // The block frame's own border fields give way to the table's.
    expect(fields(m.el)).not.toContain('线宽')
    expect(m.q('[data-border-presets]')!.textContent).toContain('所有框线')
    await m.click('[data-border-preset="all"]')
    expect([m.block('tb').borderWidth, m.block('tb').outerBorderWidth, m.block('tb').cellBorders]).toEqual([0, 0, null])
    await nextTick()
    expect(m.q('[data-border-presets]')!.textContent).toContain('无框线')
    await typeInto(m.el, '外框', '0.26')
    expect(m.block('tb').outerBorderWidth).toBe(0.26)
    await typeInto(m.el, '行高 (mm，0 = 按字号自适应)', '7')
    expect([m.block('tb').rowHeight, m.block('tb').rowHeights]).toEqual([7, null])
    await m.click('[data-text-flow] input')
    expect(m.block('tb').textFlow).toBe(true)
    m.ctx.undo()
    expect(m.block('tb').textFlow).toBeUndefined()
    m.ctx.undo()
    expect(m.block('tb').rowHeights).toEqual([10, 10, 10])
    m.unmount()
  })

  it('a bound table shows only its source and the note', async () => {
    const m = await open({ bind: 'doc-1::src-9' })
    expect(fields(m.el)).not.toContain('边框')
    expect(fields(m.el)).not.toContain('整表数据（表格数据）')
    expect(m.el.textContent).toContain('表格内容、边框与各单元格样式都来自绑定的来源')
    m.unmount()
  })

  it('a cell selection shows the cell panel; its fields write the cells of the selection', async () => {
    const m = await open({ cellNames: { '2:2': '甲' } })
    m.ctx.cellSelection.value = { r1: 0, c1: 0, r2: 0, c2: 2 }
    await nextTick()
    expect(m.q('.quon-props')!.dataset.propsPanel).toBe('cells')
    expect(m.q('.props-title')!.textContent).toContain('第 1 行 · 第 1~3 列')
    await typeInto(m.el, '名称（第 1 行 · 第 1 列）', '甲')
    expect(m.block('tb').cellNames).toEqual({ '0:0': '甲' })
    await m.click('[data-cell-spacer] input')
    expect(m.block('tb').rowSpacers).toEqual([true, false, false])
    await m.click('[data-cell-shade="grid"]')
    expect(m.block('tb').cellPatterns).toEqual({ '0:0': 'grid', '0:1': 'grid', '0:2': 'grid' })
    await typeInto(m.el, '行高', '15')
    expect([m.block('tb').rowHeights, m.block('tb').h]).toEqual([[15, 10, 10], 35])
    await m.click('[data-border-preset="bottom"]')
    expect(m.block('tb').cellBorders).toMatchObject({ '0:0:b': 0.26, '1:0:t': 0.26, '0:2:b': 0.26 })
    m.ctx.cellSelection.value = null
    await nextTick()
    expect(m.q('.quon-props')!.dataset.propsPanel).toBe('table')
    m.unmount()
  })

  it('the cell panel of another table starts from that table\'s line width, not one typed before', async () => {
    const m = await mountOn(QuonPropsPanel, docOf([section([tableBlock(), tableBlock({ id: 'tb2', y: 60 })])]))
    const lineWidth = () => m.q<HTMLInputElement>('[data-field="线宽"] input')!.value
    m.ctx.selectBlockById(0, 'tb')
    m.ctx.cellSelection.value = { r1: 0, c1: 0, r2: 0, c2: 0 }
    await nextTick()
    expect((await typeInto(m.el, '线宽', '0.4')).value).toBe('0.4')
    m.ctx.selectBlockById(0, 'tb2')
    m.ctx.cellSelection.value = { r1: 1, c1: 1, r2: 1, c2: 1 }
    await nextTick()
    await nextTick()
    expect(lineWidth()).toBe('0.26')
    m.unmount()
  })

  it('a picked divider shows the divider panel; a style change is limited to the selected rows', async () => {
    const m = await open()
    m.ctx.tableDivider.value = { orient: 'v', index: 0 }
    await nextTick()
    expect(m.q('.quon-props')!.dataset.propsPanel).toBe('divider')
    expect(m.q('.props-title')!.textContent).toContain('第 1 列右侧')
    await m.click('[data-divider-style="dashed"]')
    expect(m.block('tb').dividerStyles).toEqual({ 'v:0': { style: 'dashed' } })
    m.ctx.cellSelection.value = { r1: 1, c1: 0, r2: 1, c2: 0 }
    await nextTick()
    expect(m.q('[data-divider-scope]')!.textContent).toBe('只作用于选中的1 行； 不选中任何单元格时作用于整条线。')
    await typeInto(m.el, '粗细', '0.5')
    expect(m.block('tb').dividerStyles).toEqual({ 'v:0:0-0': { style: 'dashed' }, 'v:0:2-2': { style: 'dashed' }, 'v:0:1-1': { style: 'dashed', width: 0.5 } })
    await typeInto(m.el, '位置（距表格左边，占总宽）', '50')
    expect(m.block('tb').colWidths).toEqual([30, 10, 20])
    m.unmount()
  })
})

describe('the shape control point fields', () => {
  it('show while a node of the shape is picked and move it by a typed coordinate', async () => {
    const { selectedPathNode } = await import('../../src/canvas/shapes/selectedPathNode')
    const path = { closed: true, nodes: [{ x: 0, y: 0 }, { x: 1, y: 0 }, { x: 0.5, y: 1 }] }
    const m = await mountOn(QuonPropsPanel, docOf([section([box('s1', 10, 10, 40, 20, { shape: 'customPath', shapePath: path })])]))
    m.ctx.selectBlockById(0, 's1')
    await nextTick()
    expect(fields(m.el)).not.toContain('控制点坐标 (mm)')
    selectedPathNode.value = { blockId: 's1', ring: 0, index: 2 }
    await nextTick()
    await typeInto(m.el, '控制点坐标 (mm)', '10', 0)
    expect(m.block('s1').shapePath!.nodes[2]).toEqual({ x: 0.25, y: 1 })
    expect(m.ctx.canUndo.value).toBe(true)
    selectedPathNode.value = null
    m.unmount()
  })
})

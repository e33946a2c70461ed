// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest'
import { nextTick } from 'vue'
import DataPanel from '../../src/dataeditors/DataPanel.vue'
import { docOf, resetEnvironment, section } from '../editor-core/fixtures'
import { mountOn } from '../ribbon/mountTab'

afterEach(() => {
  resetEnvironment()
  document.body.innerHTML = ''
})

const settle = async () => {
  for (let i = 0; i < 4; i++) {
    await new Promise((r) => setTimeout(r, 0))
    await nextTick()
  }
}
const type = (input: HTMLInputElement, text: string) => {
  input.value = text
  input.dispatchEvent(new Event('input'))
}

describe('data panel', () => {
  it('lists a section\'s system fields and values in a template and adds a value through its dialog, undoably', async () => {
    const doc = docOf([section([], { name: '下料', pageNames: [''], props: [{ name: '设备', type: 'text', value: '锯床', source: '' }] })], { templateType: '全文' })
    const m = await mountOn(DataPanel, doc, { template: true, whole: true })
    const index = m.ctx.doc.value!.pages.findIndex((s) => s.name === '下料')
    m.ctx.propsTarget.value = { type: 'section', index }
    await settle()
    expect(m.q('[data-role="data-count"]')!.textContent).toBe('1 项数据')
    const cells = [...m.el.querySelectorAll('tbody tr')].map((tr) => tr.textContent)
    expect(cells).toEqual(['节号' + (index + 1), '节名称下料', '节内页数1', '设备锯床'])
    expect(m.q('[data-command="data-edit"]')!.textContent).toBe('编辑数据')
    await m.click('[data-command="data-edit"]')
    await settle()
    expect(document.querySelector('.data-panel-edit .el-dialog__title')!.textContent).toBe('编辑数据 · 节')
    const newRow = () => document.querySelectorAll<HTMLInputElement>('.data-panel-edit tr[data-row="1"] input')
    type(newRow()[0], '刀具')
    await settle()
    const inputs = newRow()
    type(inputs[inputs.length - 1], 'T1')
    await settle()
    expect(document.querySelectorAll('.data-panel-edit tbody tr')).toHaveLength(3)
    ;(document.querySelector('[data-command="data-edit-done"]') as HTMLElement).click()
    await settle()
    expect(m.ctx.doc.value!.pages[index].props).toEqual([
      { name: '设备', type: 'text', value: '锯床', source: '' },
      { name: '刀具', type: 'text', value: 'T1', source: '' },
    ])
    m.ctx.undo()
    expect(m.ctx.doc.value!.pages[index].props).toHaveLength(1)
    m.unmount()
  })

  it('picks a choice value from its options, several once 允许多选 is on', async () => {
    const material = { name: '材料', type: 'option', value: '', source: '', options: ['45钢', '40Cr', 'Q235'] }
    const doc = docOf([section([], { name: '下料', pageNames: [''], props: [material] })], { templateType: '全文' })
    const m = await mountOn(DataPanel, doc, { template: true, whole: true })
    const index = m.ctx.doc.value!.pages.findIndex((s) => s.name === '下料')
    m.ctx.propsTarget.value = { type: 'section', index }
    await settle()
    await m.click('[data-command="data-edit"]')
    await settle()
    const row = '.data-panel-edit tr[data-row="0"]'
    // No free text for a choice: a selector over the options.
    expect(document.querySelector(`${row} [data-role="choice"]`)).not.toBeNull()
    const pick = async (option: string) => {
      ;(document.querySelector(`${row} [data-role="choice"] .el-select__wrapper`) as HTMLElement).click()
      await settle()
      const item = [...document.querySelectorAll<HTMLElement>('.el-select-dropdown__item')].find((i) => i.textContent?.trim() === option)
      expect(item, option).toBeTruthy()
      item!.click()
      await settle()
    }
    await pick('40Cr')
    await pick('Q235')
    ;(document.querySelector(`${row} [data-role="multiple"]`) as HTMLElement).click()
    await settle()
    await pick('45钢')
    ;(document.querySelector('[data-command="data-edit-done"]') as HTMLElement).click()
    await settle()
    expect(m.ctx.doc.value!.pages[index].props).toEqual([{ ...material, value: 'Q235,45钢', multiple: true }])
    m.unmount()
  })

  it('for the document hands over to the product properties dialog', async () => {
    const m = await mountOn(DataPanel, docOf([section([])]))
    await settle()
    expect(m.q('[data-command="data-edit"]')!.textContent).toBe('产品属性')
    await m.click('[data-command="data-edit"]')
    expect(m.editor.productProps.open.value).toBe(true)
    m.unmount()
  })

  describe('a selected table in a document', () => {
    // The table's header names its columns twice over; its data follows a document value.
    const fixture = () =>
      docOf(
        [
          section([
            {
              id: 'tab', kind: 'table', layout: 'float', x: 20, y: 20, w: 80, h: 10, colWidths: [20, 20, 20, 20], dataAddable: true,
              rows: [['<b>工序号</b>', '名称：<span class="quon-data" data-src="self::doc / 零件号">旧</span>', '<b>工序号</b>', '名称：<span class="quon-data" data-src="self::doc / 零件号">旧</span>'], ['', '', '', '']],
              props: [
                { name: '跟随', type: 'text', value: '旧值', source: 'self::doc / 零件号' },
                { name: '明细', type: 'table', value: '[{"工序号":"10","名称：A-1":"下料"}]', source: '' },
              ],
            },
          ]),
        ],
        { props: [{ name: '零件号', type: 'text', value: 'A-1', source: '' }, { name: '材料', type: 'number', value: '45', source: '' }] },
      )
    const open = async () => {
      const m = await mountOn(DataPanel, fixture())
      m.editor.activate()
      m.ctx.selectBlockById(0, 'tab')
      await settle()
      return m
    }
    const editRow = (i: number) => document.querySelector<HTMLElement>(`.data-panel-edit tr[data-row="${i}"]`)!

    it('shows a followed value as its source holds it and makes a row follow another field picked in the source dialog', async () => {
      const m = await open()
      expect([...m.el.querySelectorAll('tbody tr')].map((tr) => tr.textContent)).toEqual(['零件号A-1', '明细1 行数据'])
      expect(m.el.querySelector('tbody tr')!.getAttribute('title')).toBe('零件号（文本）\n来源：self::doc / 零件号')
      await m.click('[data-command="data-edit"]')
      await settle()
      expect(editRow(0).querySelector('[data-role="followed"]')!.getAttribute('title')).toBe('跟随来源：self::doc / 零件号')
      const sourceButton = editRow(1).querySelector<HTMLElement>('[data-command="data-source"]')!
      expect(sourceButton.getAttribute('title')).toBe('选择引用数据')
      sourceButton.click()
      await settle()
      const menu = [...document.querySelectorAll<HTMLElement>('.data-panel-source-menu')].find((p) => p.style.display !== 'none')!
      expect(menu.querySelector<HTMLButtonElement>('[data-command="data-source-clear"]')!.disabled).toBe(true)
      menu.querySelector<HTMLElement>('[data-command="data-source-pick"]')!.click()
      await settle()
      const picker = document.querySelector<HTMLElement>('.data-source-picker')!
      expect(picker.querySelector('.el-dialog__title')!.textContent).toBe('选择数据来源')
      // Clicking a field of the document picks it at once.
      ;[...picker.querySelectorAll<HTMLElement>('.picker-field')].find((tr) => tr.textContent!.startsWith('材料'))!.click()
      await settle()
      expect(editRow(1).querySelector('[data-role="name"]')!.textContent).toBe('材料')
      expect(editRow(1).querySelector('[data-role="type"]')!.textContent).toBe('数字')
      expect(editRow(1).querySelector('[data-role="followed"]')!.textContent).toBe('45')
      ;(document.querySelector('[data-command="data-edit-done"]') as HTMLElement).click()
      await settle()
      expect((m.block('tab') as { props?: unknown }).props).toEqual([
        { name: '零件号', type: 'text', value: 'A-1', source: 'self::doc / 零件号' },
        { name: '材料', type: 'number', value: '45', source: 'self::doc / 材料' },
      ])
      // The document value changes; the followed row shows the new value.
      m.ctx.doc.value!.props[1].value = '40Cr'
      await settle()
      expect([...m.el.querySelectorAll('tbody tr')].map((tr) => tr.textContent)[1]).toBe('材料40Cr')
      m.unmount()
    })

    it('edits table data in a grid under the texts of one part of the table\'s header', async () => {
      const m = await open()
      await m.click('[data-command="data-edit"]')
      await settle()
      editRow(1).querySelector<HTMLElement>('[data-command="table-data-grid"]')!.click()
      await settle()
      const grid = [...document.querySelectorAll<HTMLElement>('.table-data-grid')].pop()!
      expect(grid.querySelector('.el-dialog__title')!.textContent).toBe('编辑表格数据 · 明细')
      expect([...grid.querySelectorAll('thead th')].map((th) => th.textContent!.trim())).toEqual(['#', '工序号', '名称：A-1', ''])
      expect([...grid.querySelectorAll<HTMLInputElement>('[data-cell]')].map((i) => i.value)).toEqual(['10', '下料', '', ''])
      expect(grid.querySelector('[data-command="grid-columns"]')).toBeNull()
      expect(grid.querySelector('[data-command="grid-export"]')).toBeNull()
      m.unmount()
    })
  })
})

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

  it('for the document hands over to the product properties dialog', async () => {
    const m = await mountOn(DataPanel, docOf([section([])]))
    await settle()
    expect(m.q('[data-command="data-edit"]')!.textContent).toBe('产品属性')
    await m.click('[data-command="data-edit"]')
    expect(m.editor.productProps.open.value).toBe(true)
    m.unmount()
  })
})

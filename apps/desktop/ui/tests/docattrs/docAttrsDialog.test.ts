// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest'
import { createApp, h, nextTick, ref } from 'vue'
import ElementPlus from 'element-plus'
import QuonDocAttrsDialog from '../../src/docattrs/QuonDocAttrsDialog.vue'
import type { DocAttrDef } from '../../src/docattrs'
import { setEditorServices } from '../../src/editor/serviceAdapter'
import { setEditorNotifier } from '../../src/editor/notify'

afterEach(() => {
  setEditorServices(null)
  setEditorNotifier(null)
  document.body.innerHTML = ''
})

const settle = async () => {
  for (let i = 0; i < 6; i++) {
    await new Promise((r) => setTimeout(r, 0))
    await nextTick()
  }
}
const type = (input: HTMLInputElement, text: string) => {
  input.value = text
  input.dispatchEvent(new Event('input', { bubbles: true }))
}

const def = (name: string, type: string, preset = ''): DocAttrDef => ({ name, type, options: [], multiple: false, preset, editable: true, required: false })

async function openDialog(stored: DocAttrDef[]) {
  const saved: DocAttrDef[][] = []
  setEditorServices({ loadDocAttrs: () => stored.map((d) => ({ ...d })), saveDocAttrs: (list: unknown) => (saved.push(list as DocAttrDef[]), list) })
  setEditorNotifier(() => undefined)
  const open = ref(true)
  const el = document.createElement('div')
  document.body.appendChild(el)
  const app = createApp({ render: () => h(QuonDocAttrsDialog, { modelValue: open.value, 'onUpdate:modelValue': (v: boolean) => (open.value = v) }) }).use(ElementPlus)
  app.mount(el)
  await settle()
  const rowOf = (name: string) =>
    [...document.querySelectorAll<HTMLElement>('.doc-attrs-row')].find((r) => r.querySelector<HTMLInputElement>('.doc-attr-name input')!.value === name)!
  // Every table row has its own editor; the grid in question is the one shown.
  const grid = () =>
    [...document.querySelectorAll<HTMLElement>('.table-data-grid')].find((g) => (g.closest('.el-overlay') as HTMLElement | null)?.style.display !== 'none')!
  const gridHeaders = () => [...grid().querySelectorAll('thead th')].map((th) => th.textContent!.trim()).slice(1, -1)
  const gridTitle = () => grid().querySelector('.el-dialog__title')?.textContent
  return { saved, open, rowOf, grid, gridHeaders, gridTitle, unmount: () => app.unmount() }
}

describe('document attributes dialog: table presets', () => {
  it('edits a table preset in the grid under the attribute\'s default columns and saves it as JSON rows', async () => {
    const d = await openDialog([def('零件号', 'text', '001'), def('工序清单', 'table')])
    const row = d.rowOf('工序清单')
    expect(row.querySelector('.doc-attr-preset')!.textContent).toContain('0 行数据')
    // A text preset keeps its text input; a table preset has no free-text input.
    expect(d.rowOf('零件号').querySelector<HTMLInputElement>('.doc-attr-preset input')!.value).toBe('001')
    expect(row.querySelector('.doc-attr-preset input')).toBeNull()
    row.querySelector<HTMLElement>('[data-command="table-data-grid"]')!.click()
    await settle()
    expect(d.gridTitle()).toBe('工序清单')
    expect(d.gridHeaders()).toEqual(['工序号', '工序名称', '设备名称', '关键过程', '特殊过程', '外部工序', '刃具', '量具', '夹/模具', '试片', '辅材', '备注'])
    type(d.grid().querySelector<HTMLInputElement>('[data-cell="0:0"]')!, '10')
    type(d.grid().querySelector<HTMLInputElement>('[data-cell="0:1"]')!, '下料')
    await settle()
    d.grid().querySelector<HTMLElement>('[data-command="grid-ok"]')!.click()
    await settle()
    expect(row.querySelector('.doc-attr-preset')!.textContent).toContain('1 行数据')
    ;[...document.querySelectorAll<HTMLElement>('.doc-attrs-dialog .el-button')].find((b) => b.textContent!.trim() === '保存')!.click()
    await settle()
    expect(d.saved).toHaveLength(1)
    const stored = d.saved[0].find((x) => x.name === '工序清单')!
    expect(JSON.parse(stored.preset)).toEqual([{ 工序号: '10', 工序名称: '下料', 设备名称: '', 关键过程: '', 特殊过程: '', 外部工序: '', 刃具: '', 量具: '', '夹/模具': '', 试片: '', 辅材: '', 备注: '' }])
    expect(d.saved[0].find((x) => x.name === '零件号')!.preset).toBe('001')
    d.unmount()
  })

  it('opens a stored preset with the columns of its rows, and an unnamed table row under "未命名" with one column', async () => {
    const d = await openDialog([def('更改记录', 'table', '[{"更改日期":"2025-03-12","类别":"新发"}]'), def('', 'text')])
    d.rowOf('更改记录').querySelector<HTMLElement>('[data-command="table-data-grid"]')!.click()
    await settle()
    expect(d.gridHeaders()).toEqual(['更改日期', '类别'])
    expect(d.grid().querySelector<HTMLInputElement>('[data-cell="0:1"]')!.value).toBe('新发')
    d.grid().querySelector<HTMLElement>('.el-dialog__footer .el-button')!.click()
    await settle()
    // The blank last row switched to the table type.
    const blank = d.rowOf('')
    blank.querySelector<HTMLElement>('.doc-attr-type')!.click()
    await settle()
    ;[...document.querySelectorAll<HTMLElement>('.el-select-dropdown__item')].filter((o) => o.textContent!.trim() === '表格数据').pop()!.click()
    await settle()
    blank.querySelector<HTMLElement>('[data-command="table-data-grid"]')!.click()
    await settle()
    expect(d.gridTitle()).toBe('未命名')
    expect(d.gridHeaders()).toEqual(['列1'])
    d.unmount()
  })
})

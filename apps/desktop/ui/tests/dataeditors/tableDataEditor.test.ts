// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest'
import { createApp, h, nextTick, ref } from 'vue'
import ElementPlus from 'element-plus'
import TableDataEditor from '../../src/dataeditors/TableDataEditor.vue'
import { buildXlsx } from '../../src/xlsx'
import { EditorView } from 'codemirror'

afterEach(() => {
  document.body.innerHTML = ''
})

async function mount(value: string, props: Record<string, unknown> = {}) {
  const model = ref(value)
  const editor = ref<InstanceType<typeof TableDataEditor> | null>(null)
  const el = document.createElement('div')
  document.body.appendChild(el)
  const app = createApp({
    render: () => h(TableDataEditor, { ref: editor, modelValue: model.value, 'onUpdate:modelValue': (v: string) => (model.value = v), ...props }),
  }).use(ElementPlus)
  app.mount(el)
  await nextTick()
  const flush = async () => {
    for (let i = 0; i < 4; i++) await nextTick()
  }
  const cells = () => [...document.querySelectorAll<HTMLInputElement>('.table-data-grid [data-cell]')].map((i) => [i.dataset.cell, i.value])
  const button = (command: string) => document.querySelector<HTMLElement>(`[data-command="${command}"]`)!
  return { model, editor, flush, cells, button, el, unmount: () => app.unmount() }
}

describe('table data editor', () => {
  it('shows the count, edits cells in the grid and stores the filled rows', async () => {
    const m = await mount('[{"工序号":"10","工序名称":"下料"}]')
    expect(m.el.textContent).toContain('1 行数据')
    m.editor.value!.openGrid()
    await m.flush()
    expect(m.cells()).toEqual([['0:0', '10'], ['0:1', '下料'], ['1:0', ''], ['1:1', '']])
    const input = document.querySelector<HTMLInputElement>('[data-cell="1:1"]')!
    input.value = '焊接'
    input.dispatchEvent(new Event('input'))
    await m.flush()
    expect(m.cells()).toHaveLength(6)
    m.button('grid-ok').click()
    await m.flush()
    expect(JSON.parse(m.model.value)).toEqual([{ 工序号: '10', 工序名称: '下料' }, { 工序号: '', 工序名称: '焊接' }])
    m.unmount()
  })

  it('imports a workbook in place of the grid, the header row skipped', async () => {
    const m = await mount('', { defaultHeaders: ['工序号', '工序名称'] })
    m.editor.value!.openGrid()
    await m.flush()
    const bytes = buildXlsx(['工序号', '工序名称'], [['10', '下料'], ['20', '焊接']])
    const file = new File([bytes as BlobPart], '数据.XLSX')
    const input = document.querySelector<HTMLInputElement>('[data-role="grid-import-file"]')!
    Object.defineProperty(input, 'files', { value: [file], configurable: true })
    input.dispatchEvent(new Event('change'))
    await new Promise((r) => setTimeout(r, 50))
    await m.flush()
    expect(m.cells().slice(0, 4)).toEqual([['0:0', '10'], ['0:1', '下料'], ['1:0', '20'], ['1:1', '焊接']])
    m.unmount()
  })

  it('its JSON dialog refuses invalid JSON and stores valid text trimmed', async () => {
    const m = await mount('[]')
    m.editor.value!.openJson()
    await m.flush()
    const status = () => document.querySelector('[data-role="json-status"]')!.textContent
    expect(status()).toBe('合法的 JSON 数组 · 0 条')
    const view = EditorView.findFromDOM(document.querySelector<HTMLElement>('.cm-editor')!)!
    const type = async (text: string) => {
      view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: text } })
      await m.flush()
    }
    const ok = () => m.button('table-data-json-ok') as HTMLButtonElement
    await type('[{"a":')
    expect(status()).toBe('不是有效的 JSON')
    expect(ok().disabled).toBe(true)
    await type('{"a": 1}')
    expect(status()).toBe('不是有效的表格数据（应为 JSON 数组）')
    await type('  [{"a": 1}, {"a": 2}]\n')
    expect(status()).toBe('合法的 JSON 数组 · 2 条')
    ok().click()
    await m.flush()
    expect(m.model.value).toBe('[{"a": 1}, {"a": 2}]')
    m.unmount()
  })
})

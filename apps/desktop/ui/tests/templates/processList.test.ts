import { afterEach, describe, expect, it } from 'vitest'
import { answer, box, docOf, notices, openEditor, questions, resetEnvironment, section, warnings } from '../editor-core/fixtures'
import { parseProcessRows, processListText, rowsToProcesses } from '../../src/editor/templates/processList'
import type { DocumentRecord } from '../../src/model/types'

afterEach(resetEnvironment)

const list = (...rows: [string, string][]) => JSON.stringify(rows.map(([no, name]) => ({ 工序号: no, 工序名称: name })))
const names = (doc: DocumentRecord) => doc.pages.map((s) => s.name || s.role)

/** A document with two process sections (10 下料, 20 焊接) before the sign-off record; 焊接 holds a block. */
async function withTwoProcesses() {
  const opened = await openEditor(docOf([section([box('x', 20, 20)], { name: '说明' })]))
  const { editor, ctx } = opened
  await editor.templates.processList.submit(list(['10', '下料'], ['20', '焊接']))
  const doc = ctx.doc.value!
  doc.pages.find((s) => s.name === '20 焊接')!.blocks.push(box('weld', 20, 30) as never)
  return { ...opened, doc }
}

describe('process-list sync', () => {
  it('added processes get sections named by number and name, before the sign-off section', async () => {
    const { doc, ctx } = await withTwoProcesses()
    expect(names(doc)).toEqual(['cover', 'change', 'contents', '说明', '10 下料', '20 焊接', 'sign'])
    expect(doc.processes!.map((p) => [p.no, p.name])).toEqual([['10', '下料'], ['20', '焊接']])
    expect(doc.pages.map((s) => s.no)).toEqual([1, 2, 3, 4, 5, 6, 7])
    expect(doc.props.find((p) => p.name === '工序清单')).toMatchObject({ type: 'table', value: list(['10', '下料'], ['20', '焊接']) })
    expect(notices.at(-1)).toEqual(['success', '已按工序清单生成 2 个工序节。'])
    ctx.undo()
    expect(names(ctx.doc.value!)).toEqual(['cover', 'change', 'contents', '说明', 'sign'])
  })

  it('a renamed process keeps its section and its content', async () => {
    const { doc, editor, ctx } = await withTwoProcesses()
    const weldId = doc.pages.find((s) => s.name === '20 焊接')!.id
    await editor.templates.processList.submit(list(['10', '下料'], ['20', '氩弧焊']))
    const renamed = ctx.doc.value!.pages.find((s) => s.id === weldId)!
    expect(renamed.name).toBe('20 氩弧焊')
    expect(renamed.blocks.map((b) => b.id)).toContain('weld')
    expect(questions).toEqual([])
  })

  it('reordered processes reorder their sections', async () => {
    const { editor, ctx } = await withTwoProcesses()
    await editor.templates.processList.submit(list(['20', '焊接'], ['10', '下料']))
    expect(names(ctx.doc.value!)).toEqual(['cover', 'change', 'contents', '说明', '20 焊接', '10 下料', 'sign'])
    expect(ctx.doc.value!.pages.find((s) => s.name === '20 焊接')!.blocks.map((b) => b.id)).toContain('weld')
  })

  it.each([
    [true, ['cover', 'change', 'contents', '说明', '10 下料', 'sign']],
    [false, ['cover', 'change', 'contents', '说明', '10 下料', '20 焊接', 'sign']],
  ])('a removed process asks first (confirmed %s)', async (confirmed, after) => {
    const { editor, ctx } = await withTwoProcesses()
    answer.value = confirmed
    await editor.templates.processList.submit(list(['10', '下料']))
    expect(questions).toEqual([['工序清单删除了 1 个工序，对应工序节及其已填写内容会一起删除，是否继续？', '同步工序节']])
    expect(names(ctx.doc.value!)).toEqual(after)
  })

  it.each(['[{"工序号": "10",', '{"工序号": "10"}', 'not json'])('a list that is no JSON array (%s) is refused and removes nothing', async (text) => {
    const { editor, ctx } = await withTwoProcesses()
    const before = JSON.stringify(ctx.doc.value)
    await editor.templates.processList.submit(text)
    expect(notices.at(-1)).toEqual(['error', '工序清单不是有效的 JSON 数组，未做任何修改。'])
    expect(questions).toEqual([])
    expect(JSON.stringify(ctx.doc.value)).toBe(before)
  })

  it('an emptied list asks, then removes every process section', async () => {
    const { editor, ctx } = await withTwoProcesses()
    await editor.templates.processList.submit('')
    expect(questions[0][0]).toContain('删除了 2 个工序')
    expect(names(ctx.doc.value!)).toEqual(['cover', 'change', 'contents', '说明', 'sign'])
    expect(notices.at(-1)).toEqual(['success', '工序清单已清空。'])
  })

  it('rows without the two columns are stored but make no sections', async () => {
    const { ctx, editor } = await openEditor(docOf([section([], { name: '说明' })]))
    await editor.templates.processList.submit('[{"序号": "1"}]')
    expect(warnings()).toEqual(['工序清单必须包含「工序号」「工序名称」两列，已保存数据但未生成工序节。'])
    expect(ctx.doc.value!.props.find((p) => p.name === '工序清单')!.value).toBe('[{"序号": "1"}]')
    expect(ctx.doc.value!.pages.some((s) => s.processId)).toBe(false)
  })

  it('a content section already named like a process is adopted, not duplicated', async () => {
    const { ctx, editor } = await openEditor(docOf([section([box('cut', 20, 20)], { name: '10 下料' })]))
    await editor.templates.processList.submit(list(['10', '下料']))
    const doc = ctx.doc.value!
    expect(names(doc)).toEqual(['cover', 'change', 'contents', '10 下料', 'sign'])
    expect(doc.pages[3].processId).toBe(doc.processes![0].id)
    expect(doc.pages[3].blocks.map((b) => b.id)).toEqual(['cut'])
  })
})

describe('process-list pieces', () => {
  it('rows keep the id of the process with the same number and name, else the same name, else the same number', () => {
    const existing = [{ id: 'a', no: '10', name: '下料' }, { id: 'b', no: '20', name: '焊接' }, { id: 'c', no: '30', name: '焊接' }]
    let n = 0
    const rows = [{ 工序号: '30', 工序名称: '焊接' }, { 工序号: '25', 工序名称: '焊接' }, { 工序号: ' ', 工序名称: '' }, { 工序号: '10', 工序名称: '切割' }, { 工序号: '40', 工序名称: '检验' }]
    expect(rowsToProcesses(rows, existing, () => `new${++n}`)).toEqual([
      { id: 'c', no: '30', name: '焊接' },
      { id: 'b', no: '25', name: '焊接' },
      { id: 'a', no: '10', name: '切割' },
      { id: 'new1', no: '40', name: '检验' },
    ])
  })

  it.each([
    ['', { ok: true, rows: [] }],
    ['[1, {"a": 1}, null, [2]]', { ok: true, rows: [{ a: 1 }] }],
    ['{"a": 1}', { ok: false }],
    ['[', { ok: false }],
  ])('parses %j', (text, parsed) => expect(parseProcessRows(text)).toEqual(parsed))

  it('the editor starts from the attribute, else the global preset, else the processes with the default columns', () => {
    const doc = docOf([section([])], { processes: [{ id: 'p', no: '10', name: '下料' }] })
    const def = { name: '工序清单', type: 'table', options: [], multiple: false, preset: ' [{"工序号":"5"}] ', editable: true, required: false }
    expect(processListText({ ...doc, props: [{ name: '工序清单', type: 'table', value: '[]', source: '' }] }, [def])).toBe('[]')
    expect(processListText(doc, [def])).toBe('[{"工序号":"5"}]')
    const rows = JSON.parse(processListText(doc, []))
    expect(rows).toHaveLength(1)
    expect(rows[0]).toMatchObject({ 工序号: '10', 工序名称: '下料', 设备名称: '', 备注: '' })
    expect(processListText({ ...doc, processes: [] }, [])).toBe('')
  })
})

import { afterEach, describe, expect, it } from 'vitest'
import {
  builtInDocAttrDefs,
  docAttrDefs,
  docAttrValue,
  loadDocAttrDefs,
  saveDocAttrDefs,
  setDocAttrValue,
  storedDocAttrsUnreadable,
  UnreadableDocAttrsError,
  type DocAttrDef,
} from '../../src/docattrs'
import { setEditorServices, type EditorServiceAdapter } from '../../src/editor/serviceAdapter'
import { setEditorNotifier } from '../../src/editor/notify'
import type { AttributeValue } from '../../src/model/types'

const def = (over: Partial<DocAttrDef>): DocAttrDef => ({
  name: '零件号', type: 'text', options: [], multiple: false, preset: 'P', editable: true, required: false, ...over,
})
const value = (name: string, v: string, over: Partial<AttributeValue> = {}): AttributeValue => ({ name, type: 'text', value: v, source: '', ...over })

afterEach(() => {
  setEditorServices(null)
  setEditorNotifier(null)
})

describe('the global attribute list', () => {
  it('holds 15 built-in definitions, fixed 公司名称 never required, two table attributes', () => {
    const list = builtInDocAttrDefs()
    expect(list.map((d) => d.name)).toEqual([
      '公司名称', '关重件类别', '产品型号', '工艺规程编号', '客户名称', '零件号', '零件名称', '工艺类型',
      '协议编号', '设计图版次', '文件类型', '阶段标识', '工艺规程版次', '更改记录', '工序清单',
    ])
    expect(list[0]).toMatchObject({ editable: false, required: false })
    expect(list[1]).toMatchObject({ type: 'option', options: ['一般件', '重要件', '关键件'], preset: '一般件', required: true })
    const rows = JSON.parse(list[13].preset)
    expect(rows.map((r: Record<string, string>) => r.更改日期)).toEqual(['2025-03-12', '2025-06-25', '2025-09-18'])
    expect(list[13].preset).toBe(JSON.stringify(rows, null, 2))
    list[0].name = 'changed'
    expect(builtInDocAttrDefs()[0].name).toBe('公司名称')
  })

  it.each([
    ['no adapter key', {}, 15],
    ['an empty answer', { loadDocAttrs: () => [] }, 15],
    ['a failing adapter', { loadDocAttrs: () => Promise.reject(new Error('x')) }, 15],
    ['a stored list', { loadDocAttrs: () => [{ name: ' 自定义 ', type: 'json' }] }, 1],
  ] as [string, EditorServiceAdapter, number][])('loads with %s', async (_what, adapter, count) => {
    setEditorServices(adapter)
    const list = await loadDocAttrDefs()
    expect(list).toHaveLength(count)
    expect(docAttrDefs.value).toBe(list)
    if (count === 1) expect(list[0]).toMatchObject({ name: '自定义', type: 'table' })
  })

  it('shares one pending load among concurrent callers and loads again afterwards', async () => {
    let calls = 0
    setEditorServices({ loadDocAttrs: async () => [{ name: `a${++calls}` }] })
    const [one, two] = await Promise.all([loadDocAttrDefs(), loadDocAttrDefs()])
    expect(one).toBe(two)
    expect(calls).toBe(1)
    expect((await loadDocAttrDefs())[0].name).toBe('a2')
  })

  it('warns about an unreadable stored list, stands in the built-ins and refuses to save over it unasked', async () => {
    const warnings: string[] = []
    setEditorNotifier((kind, text) => kind === 'warning' && warnings.push(text))
    const saved: unknown[] = []
    setEditorServices({
      loadDocAttrs: () => Promise.reject(new UnreadableDocAttrsError('文件内容不是合法的 JSON')),
      saveDocAttrs: (list) => (saved.push(list), list),
    })
    expect(await loadDocAttrDefs()).toHaveLength(15)
    await loadDocAttrDefs()
    expect(warnings).toHaveLength(1)
    expect(storedDocAttrsUnreadable.value).toBe(true)
    const mine = [def({})]
    await expect(saveDocAttrDefs(mine)).rejects.toBeInstanceOf(UnreadableDocAttrsError)
    expect(saved).toEqual([])
    await saveDocAttrDefs(mine, { overwriteUnreadable: true })
    expect(saved).toEqual([mine])
    expect(storedDocAttrsUnreadable.value).toBe(false)
  })

  it('saves through the adapter and takes its answer, or the list when it answers nothing', async () => {
    const mine = [def({})]
    setEditorServices({ saveDocAttrs: () => [{ name: 'from host' }] })
    expect((await saveDocAttrDefs(mine))[0].name).toBe('from host')
    setEditorServices({ saveDocAttrs: () => undefined })
    expect(await saveDocAttrDefs(mine)).toBe(mine)
    setEditorServices({ saveDocAttrs: () => Promise.reject(new Error('磁盘已满')) })
    await expect(saveDocAttrDefs(mine)).rejects.toThrow('磁盘已满')
  })
})

describe('document values of a definition', () => {
  it.each([
    ['own non-empty value', [value(' 零件号 ', 'A-1')], def({}), 'A-1'],
    ['own empty value', [value('零件号', '')], def({}), 'P'],
    ['no value', [], def({}), 'P'],
    ['a fixed definition', [value('零件号', 'A-1')], def({ editable: false }), 'P'],
  ] as const)('reads %s', (_what, props, d, expected) => {
    expect(docAttrValue(props as readonly AttributeValue[], d)).toBe(expected)
  })

  it('leaves the list alone for an empty value of an absent attribute', () => {
    const props = [value('其他', 'x')]
    expect(setDocAttrValue(props, def({}), '')).toEqual(props)
  })

  it('appends a choice value with its options and replaces keeping other keys, source only when unchanged', () => {
    const choice = def({ name: '关重件类别', type: 'multiselect', options: ['一般件', '关键件'], multiple: true })
    const added = setDocAttrValue([], choice, '一般件')
    expect(added).toEqual([{ name: '关重件类别', type: 'multiselect', value: '一般件', source: '', options: ['一般件', '关键件'], multiple: true }])
    const kept = [{ ...value('零件号', 'A', { source: 'self::x' }), note: 'keep' } as AttributeValue]
    expect(setDocAttrValue(kept, def({}), 'A')[0]).toMatchObject({ value: 'A', source: 'self::x', note: 'keep' })
    expect(setDocAttrValue(kept, def({}), 'B')[0]).toMatchObject({ value: 'B', source: '', note: 'keep' })
    expect(kept[0].value).toBe('A')
  })
})

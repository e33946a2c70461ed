import { describe, expect, it, vi } from 'vitest'
import { bindableBlocks, buildFieldTree, contentFields, flattenFields, isProcessSection, type FieldNode } from '../../src/fieldtree'
import { builtInDocAttrDefs, type DocAttrDef } from '../../src/docattrs'
import { normaliseDocument } from '../../src/model/documentNormalise'
import { createBlock } from '../../src/model/createBlock'
import type { DocumentRecord } from '../../src/model/types'
import * as pagination from '../../src/layout/pagination'

const def = (over: Partial<DocAttrDef>): DocAttrDef => ({ name: '零件号', type: 'text', options: [], multiple: false, preset: 'P', editable: true, required: false, ...over })

function fixture(): DocumentRecord {
  return normaliseDocument({
    title: '底座工艺',
    version: 3,
    props: [
      { name: '零件号', type: 'text', value: 'A-1' },
      { name: '公司名称', type: 'text', value: '被隐藏' },
      { name: '自有', type: 'option', value: '甲', options: ['甲', '乙'] },
    ],
    processes: [{ id: 'p1', no: '10', name: '下料' }],
    pages: [
      {
        id: 'S1',
        name: '工序',
        processId: 'p1',
        pageNames: ['首页', '次页', '三页'],
        props: [{ name: '节属性', type: 'text', value: 'v' }],
        blocks: [
          createBlock('group', { id: 'G', name: '组甲' }),
          createBlock('text', { id: 'T', text: '<p>铸件</p>', parentId: 'G', x: 10, y: 10, w: 50, h: 10 }),
          createBlock('table', { id: 'B', rows: [['x', 'y']], cellNames: { '0:1': '数量', bad: '不算', '0:0': ' ' }, x: 10, y: 40, w: 50, h: 10 }),
          createBlock('text', { id: 'H', text: '眉', headerFooterArea: 'header' }),
        ],
      },
      { name: '', blocks: [] },
    ],
  })
}

const find = (node: FieldNode, key: string): FieldNode | undefined =>
  node.key === key ? node : node.children.map((c) => find(c, key)).find(Boolean)
const names = (node: FieldNode | undefined) => node?.items.map((f) => f.name)

describe('the data field tree', () => {
  it('gives a document without sections only its fixed fields, values and definitions', () => {
    const doc = normaliseDocument({ title: 'T', pages: [] })
    doc.pages = []
    const root = buildFieldTree(doc, 'self', '本文档', { defs: [def({})] })
    expect(root.children).toEqual([])
    expect(names(root)).toEqual(['名称', '作者', '更新时间', '版本号', '总节数', '总页数', '零件号'])
    expect(root.items[6]).toMatchObject({ ref: 'self::doc / 零件号', label: '本文档 / 零件号', value: 'P', type: '文本', typeKey: 'text', owner: '本文档' })
    expect(root.items[2].value).toBe('—')
  })

  it('hides values of fixed definitions behind their preset and lists an editable one once', () => {
    const root = buildFieldTree(fixture(), 'self', '本文档', { defs: builtInDocAttrDefs() })
    const byName = (n: string) => root.items.filter((f) => f.name === n)
    expect(byName('零件号')).toEqual([expect.objectContaining({ value: 'A-1', editable: true })])
    expect(byName('公司名称')).toEqual([expect.objectContaining({ value: builtInDocAttrDefs()[0].preset, editable: false })])
    expect(byName('关重件类别')[0]).toMatchObject({ value: '一般件', options: ['一般件', '重要件', '关键件'], multiple: false, typeKey: 'option' })
    expect(byName('自有')[0]).toMatchObject({ value: '甲', options: ['甲', '乙'] })
  })

  it('builds sections, pages of every named page, groups and unplaced blocks', () => {
    const root = buildFieldTree(fixture(), 'self', '本文档')
    const section = find(root, 'self::sS1')!
    expect(names(section)).toEqual(['节名称', '工序号', '工序名称', '节属性', '节总页数', '节内页码'])
    expect(section.items.find((f) => f.name === '工序名称')?.value).toBe('下料')
    expect(section.items.find((f) => f.name === '节总页数')?.value).toBe('3')
    const pageKeys = section.children.filter((c) => c.kind === 'page').map((c) => c.label)
    expect(pageKeys).toEqual(['首页', '次页', '三页'])
    expect(find(root, 'self::sS1::header')?.children.map((c) => c.key)).toEqual(['self::sS1::bH'])
    const page = section.children.find((c) => c.label === '首页')!
    expect(page.items.map((f) => `${f.name}=${f.value}`)).toEqual(['页名称=首页', '节内页码=1'])
    const group = page.children.find((c) => c.blockKind === 'group')!
    expect(group.key).toMatch(/^self::sS1::p.+gbG$/)
    expect(group.items.find((f) => f.name === '成员数')?.value).toBe('1')
    expect(group.children.map((c) => c.label)).toEqual(['文字2'])
    const table = find(root, 'self::sS1::bB')!
    expect(names(table)).toEqual(['名称', '类型', '数量'])
    expect(table.items[2]).toMatchObject({ value: 'y', label: '本文档 / 工序 / 首页 / 表格3 / 数量' })
    expect(find(root, 'self::s1')?.label).toBe('第2节')
  })

  it.each([
    ['absent', undefined, '1', true],
    ['null', null, undefined, false],
    ['the second page of the section', { section: 0, seq: 1 }, '2', false],
    ['a page of another section', { section: 1, seq: 0 }, undefined, false],
  ])('numbers pages with pageNoOf %s', (_what, pageNoOf, sectionNo, pagesNumbered) => {
    const root = buildFieldTree(fixture(), 'self', '本文档', { pageNoOf })
    const section = root.children[0]
    expect(section.items.find((f) => f.name === '节内页码')?.value).toBe(sectionNo)
    expect(section.children.filter((c) => c.kind === 'page').every((p) => p.items.some((f) => f.name === '节内页码'))).toBe(pagesNumbered)
  })

  it('in the data tab\'s variant leaves out process fields, page totals, page numbers of pages and field owners and options', () => {
    const root = buildFieldTree(fixture(), 'self', '本文档', { panel: true, pageNoOf: { section: 0, seq: 1 }, defs: builtInDocAttrDefs() })
    const section = find(root, 'self::sS1')!
    expect(names(section)).toEqual(['节名称', '节属性', '节内页码'])
    expect(section.items[2].value).toBe('2')
    expect(section.children.find((c) => c.label === '首页')!.items.map((f) => f.name)).toEqual(['页名称'])
    const choice = root.items.find((f) => f.name === '关重件类别')!
    expect(choice).toMatchObject({ ref: 'self::doc / 关重件类别', typeKey: 'option', owner: '本文档' })
    for (const key of ['ownerKind', 'ownerRef', 'editable', 'options', 'multiple']) expect(choice).not.toHaveProperty(key)
    expect(names(buildFieldTree(fixture(), 'self', '本文档', { panel: true }).children[0])).toEqual(['节名称', '节属性', '节内页码'])
  })

  it('reuses the page records it is given instead of laying the document out again', () => {
    const doc = fixture()
    const pages = pagination.paginate(doc).pages
    const spy = vi.spyOn(pagination, 'paginate')
    const root = buildFieldTree(doc, 'self', '本文档', { pages })
    expect(spy).not.toHaveBeenCalled()
    spy.mockRestore()
    expect(root.items.find((f) => f.name === '总页数')?.value).toBe(String(pages.length))
  })

  it('flattens depth first and offers every block but the grouping nodes for binding', () => {
    const root = buildFieldTree(fixture(), 'd1', '其他')
    const flat = flattenFields([root])
    expect(flat[0].ref).toBe('d1::doc / 名称')
    expect(flat.indexOf(flat.find((f) => f.ref === 'd1::sS1 / 节名称')!)).toBeGreaterThan(flat.indexOf(flat.find((f) => f.ref === 'd1::doc / 总页数')!))
    expect(bindableBlocks([root]).map((e) => e.key).sort()).toEqual(['d1::B', 'd1::G', 'd1::H', 'd1::T'])
  })
})

describe('content fields and process sections', () => {
  it.each([
    ['blank text', createBlock('text', { text: '<p> </p>' }), []],
    ['a named drawing', createBlock('drawing', { name: ' 总图 ' }), [{ name: '图纸名称', value: '总图' }]],
    ['an unnamed image', createBlock('image', {}), []],
  ])('of %s', (_what, block, expected) => {
    expect(contentFields(block)).toEqual(expected)
  })

  it.each([
    [{ templateType: ' 工序 ' }, {}, true],
    [{ name: '工序' }, {}, true],
    [{}, { templateType: '工序' }, true],
    [{ name: '工序一' }, {}, false],
  ])('process section %j in %j: %s', (section, doc, expected) => {
    expect(isProcessSection(section as never, doc as never)).toBe(expected)
  })
})

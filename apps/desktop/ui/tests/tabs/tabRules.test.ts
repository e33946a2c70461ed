import { describe, expect, it } from 'vitest'
import { createEditorCache } from '../../src/tabs/editorCache'
import { isValidFileName, renamedFileName, titleOfFile } from '../../src/tabs/fileNames'
import { addRecent, parseRecent, removeRecent } from '../../src/tabs/recentList'
import { dropIndex, moveTab, removeTab, tabsInScope, unsavedQuestion } from '../../src/tabs/tabList'

const tabs = (n: number) => Array.from({ length: n }, (_, i) => ({ key: `t${i + 1}` }))
const keys = (list: { key: string }[] | null) => list?.map((t) => t.key) ?? null

describe('tab ordering', () => {
  it.each([
    [0, 2, ['t2', 't1', 't3']],
    [0, 3, ['t2', 't3', 't1']],
    [0, 0, null],
    [0, 1, null],
    [2, 0, ['t3', 't1', 't2']],
  ])('dropping tab %d at position %d gives %j', (from, index, order) => {
    expect(keys(moveTab(tabs(3), from, index))).toEqual(order)
  })

  it.each([
    [5, 't3', 't3', 't4'],
    [5, 't5', 't5', 't4'],
    [1, 't1', 't1', ''],
    [3, 't1', 't2', 't2'],
  ])('closing of %d tabs the tab %s while %s is active activates %j', (n, key, active, next) => {
    const result = removeTab(tabs(n), key, active)
    expect(result.activeKey).toBe(next)
    expect(result.tabs.map((t) => t.key)).not.toContain(key)
  })

  it('picks the tabs a menu close concerns', () => {
    expect(keys(tabsInScope(tabs(4), 't2', 'closeOthers'))).toEqual(['t1', 't3', 't4'])
    expect(keys(tabsInScope(tabs(4), 't2', 'closeRight'))).toEqual(['t3', 't4'])
    expect(keys(tabsInScope(tabs(4), 't4', 'closeRight'))).toEqual([])
    expect(keys(tabsInScope(tabs(2), 't1', 'closeAll'))).toEqual(['t1', 't2'])
  })

  it('names every tab in the unsaved-changes question', () => {
    expect(unsavedQuestion(['底座', '端盖'])).toBe('「底座」、「端盖」 有未保存的修改，关闭前要保存吗？')
  })

  it('computes the drop position from the tab middles', () => {
    const strip = { left: 100, right: 400 }
    const extents = [{ left: 100, right: 200 }, { left: 200, right: 300 }]
    expect(dropIndex(120, strip, extents)).toBe(0)
    expect(dropIndex(260, strip, extents)).toBe(2)
    expect(dropIndex(420, strip, extents)).toBe(2)
    expect(dropIndex(70, strip, extents)).toBe(0)
    expect(dropIndex(60, strip, extents)).toBeNull()
    expect(dropIndex(440, strip, extents)).toBeNull()
  })
})

describe('recent list', () => {
  it('keeps twelve unique paths, newest first', () => {
    let list = parseRecent(null)
    for (let i = 0; i < 15; i++) list = addRecent(list, `/d/${i % 13}.tv`, `f${i}`, i)
    expect(list).toHaveLength(12)
    expect(new Set(list.map((e) => e.path)).size).toBe(12)
    expect(list[0]).toEqual({ path: '/d/1.tv', title: 'f14', at: 14 })
    expect(list.filter((e) => e.path === '/d/1.tv')).toHaveLength(1)
    expect(removeRecent(list, '/d/1.tv').map((e) => e.path)).not.toContain('/d/1.tv')
  })

  it('reads only a JSON array and only its first twelve entries', () => {
    expect(parseRecent('{"path":"/a.tv"}')).toEqual([])
    expect(parseRecent('not json')).toEqual([])
    const many = JSON.stringify(Array.from({ length: 20 }, (_, i) => ({ path: `/${i}.tv`, title: '', at: i })))
    expect(parseRecent(many)).toHaveLength(12)
    expect(parseRecent('[{"path":""},{"path":"/x.tv","title":3},7]')).toEqual([{ path: '/x.tv', title: '', at: 0 }])
  })
})

describe('rename rules', () => {
  it.each([
    ['底座.tv', '端盖', '端盖.tv'],
    ['底座.TVX', '端盖', '端盖.TVX'],
    ['底座.tv', '端盖.txt', '端盖.txt'],
    ['底座.tv', '  端盖  ', '端盖.tv'],
    ['底座.dat', '端盖', '端盖'],
    ['底座.tv', '底座', null],
    ['底座.tv', '   ', null],
  ])('renaming %s to %j gives %j', (oldName, answer, next) => {
    expect(renamedFileName(oldName, answer)).toBe(next)
  })

  it.each([['a/b', false], ['a:b', false], ['a|b', false], ['', false], ['端盖 v2', true]])('%j is a valid name: %s', (name, ok) => {
    expect(isValidFileName(name)).toBe(ok)
  })

  it('titles a file without its document ending', () => {
    expect(titleOfFile('/home/u/底座.Tv')).toBe('底座')
    expect(titleOfFile('C:\\d\\模板.tvx')).toBe('模板')
    expect(titleOfFile('/x/a.txt')).toBe('a.txt')
  })
})

describe('editor cache', () => {
  it('evicts the editor shown longest ago when a seventh is needed', () => {
    const cache = createEditorCache()
    for (const k of ['a', 'b', 'c', 'd', 'e', 'f']) expect(cache.show(k)).toEqual([])
    expect(cache.show('a')).toEqual([])
    expect(cache.show('g')).toEqual(['b'])
    expect(cache.keys).toEqual(['c', 'd', 'e', 'f', 'a', 'g'])
    cache.forget('d')
    expect(cache.show('h')).toEqual([])
  })
})

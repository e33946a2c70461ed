import { afterEach, describe, expect, it } from 'vitest'
import { setFieldMap } from '../../src/fields/fieldIndex'
import { bindPatch, formFieldHeading, optionsPatch, sourceLabel, sourceReadOnly, styleSummary } from '../../src/props/formFieldRules'

afterEach(() => setFieldMap([]))

describe('typed options', () => {
  it.each([
    ['lines and bars, trimmed, without empties and repeats', '合格 | 返修\n\n 合格\n报废', '返修,报废', { options: ['合格', '返修', '报废'], value: '返修,报废' }],
    ['a chosen value no longer offered is dropped', '合格\n返修', '报废；返修', { options: ['合格', '返修'], value: '返修' }],
    ['nothing left changes nothing', ' \n | ', '合格', null],
  ])('%s', (_, text, value, patch) => {
    expect(optionsPatch({ value }, text)).toEqual(patch)
  })
})

describe('a picked data source', () => {
  it('binds by reference with its value function; a choice field takes its options', () => {
    const field = { ref: 'self::结论', label: '结论', value: '合格', options: ['合格', '返修'], fn: 'split:2' }
    expect(bindPatch('select', field)).toEqual({ bind: 'self::结论', bindFn: 'split:2', value: '合格', options: ['合格', '返修'] })
    expect(bindPatch('text', { label: '零件号', value: 'A-1' })).toEqual({ bind: '零件号', bindFn: '', value: 'A-1' })
  })

  it('is named by its label and read-only when it is another document\'s or not editable', () => {
    setFieldMap([
      { ref: 'self::结论', label: '检验结论', value: '' },
      { ref: 'self::锁定', label: '锁定值', value: '', editable: false },
      { ref: 'order::批号', label: '批号', value: '' },
    ])
    expect([sourceLabel(''), sourceLabel('self::结论'), sourceLabel('gone::x')]).toEqual(['未关联（手工填写）', '检验结论', 'gone::x'])
    expect(['self::结论', 'self::锁定', 'order::批号', 'gone::x'].map(sourceReadOnly)).toEqual([false, true, true, false])
  })
})

describe('headings and the style summary', () => {
  it('names the kind and sums up border, shading and background', () => {
    expect([formFieldHeading('radio'), formFieldHeading('other')]).toEqual(['表单域 · 单选组', '表单域'])
    expect(styleSummary({ border: 'box', shade: '', bg: '' })).toBe('方框')
    expect(styleSummary({ border: 'underline', shade: 'diag', bg: '#e8f4ff' })).toBe('下划线 · 斜纹 · 浅蓝')
  })
})

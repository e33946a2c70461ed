import { afterEach, describe, expect, it } from 'vitest'
import {
  currentFieldIndex,
  fieldMapVersion,
  fieldValue,
  isFieldReadOnly,
  pageFieldContext,
  resolveField,
  setFieldMap,
  withFieldMap,
  type DataField,
} from '../../src/fields'

afterEach(() => setFieldMap([]))

describe('field index', () => {
  it('enters every field under its ref and its label, later ones replacing earlier', () => {
    const first: DataField = { ref: 'self::材料', label: '材料', value: '45' }
    const second: DataField = { ref: 'doc2::材料', label: '材料', value: 'Q235' }
    setFieldMap([first, second])
    expect(resolveField('self::材料')).toBe(first)
    expect(resolveField('doc2::材料')).toBe(second)
    expect(resolveField('材料')).toBe(second)
    expect(resolveField('missing')).toBeUndefined()
    expect(resolveField('')).toBeUndefined()
  })

  it('advances the version whenever the index is replaced', () => {
    const before = fieldMapVersion.value
    setFieldMap([])
    setFieldMap([{ ref: 'a' }])
    expect(fieldMapVersion.value).toBe(before + 2)
  })

  it.each<[string, DataField[], string, string | undefined]>([
    ['a field follows its source', [{ ref: 'A', source: 'B' }, { ref: 'B', value: 'b' }], 'A', 'B'],
    ['through a chain', [{ ref: 'A', source: 'B' }, { ref: 'B', source: 'C' }, { ref: 'C' }], 'A', 'C'],
    ['an unknown source resolves to itself', [{ ref: 'A', source: 'gone' }], 'A', 'A'],
    ['a chain ending in an unknown source stops at the last field', [{ ref: 'A', source: 'B' }, { ref: 'B', source: 'gone' }], 'A', 'B'],
    ['two fields following each other give the field itself', [{ ref: 'A', source: 'B' }, { ref: 'B', source: 'A' }], 'A', 'A'],
    ['a field following itself', [{ ref: 'A', source: 'A' }], 'A', 'A'],
    ['a loop further down the chain', [{ ref: 'A', source: 'B' }, { ref: 'B', source: 'C' }, { ref: 'C', source: 'B' }], 'A', 'A'],
    ['a loop through a label', [{ ref: 'A', label: '甲', source: 'B' }, { ref: 'B', source: '甲' }], 'A', 'A'],
  ])('%s', (_name, fields, key, expected) => {
    setFieldMap(fields)
    expect(resolveField(key)?.ref).toBe(expected)
  })

  it('uses a scoped index while a work runs and restores it, also on failure', () => {
    setFieldMap([{ ref: 'k', value: 'process' }])
    const scoped = [{ ref: 'k', value: 'other document' }]
    expect(withFieldMap(scoped, () => fieldValue(resolveField('k')))).toBe('other document')
    expect(() =>
      withFieldMap(scoped, () => {
        throw new Error('paint failed')
      }),
    ).toThrow('paint failed')
    expect(fieldValue(resolveField('k'))).toBe('process')
    expect(withFieldMap(null, () => currentFieldIndex().size)).toBe(1)
    // Nested scopes restore the outer one.
    withFieldMap([{ ref: 'k', value: 'outer' }], () => {
      withFieldMap([{ ref: 'k', value: 'inner' }], () => undefined)
      expect(fieldValue(resolveField('k'))).toBe('outer')
    })
  })

  it.each<[string, DataField | null, boolean]>([
    ['self::own', { ref: 'self::own' }, false],
    ['self::locked', { ref: 'self::locked', editable: false }, true],
    ['doc2::x', { ref: 'doc2::x' }, true],
    ['self::unknown', null, false],
  ])('isFieldReadOnly(%s) is %s', (key, field, expected) => {
    setFieldMap(field ? [field] : [])
    expect(isFieldReadOnly(key)).toBe(expected)
  })
})

describe('value functions', () => {
  const sectionFields: DataField[] = [
    { ref: 'self::s0::工序', name: '工序', value: '车', ownerKind: 'section', ownerRef: '0' },
    { ref: 'self::s1::工序', name: '工序', value: '铣', ownerKind: 'section', ownerRef: '1' },
  ]

  it.each<[string, string, string | null, string]>([
    ['no function', 'abc', null, 'abc'],
    ['char 2', 'a😀c', 'char:2', '😀'],
    ['char past the end', 'ab', 'char:3', ''],
    ['char 0', 'ab', 'char:0', ''],
    ['case and blanks', 'abc', '  CHAR:3 ', 'c'],
    ['split 2 at a full-width comma', 'x，y', 'split:2', 'y'],
    ['split past the end', 'x', 'split:2', ''],
    ['split counts empty pieces', 'a,,c', 'split:3', 'c'],
    ['split at every separator', 'a;b；c|d', 'split:4', 'd'],
    ['split piece of quotes only is empty', 'a, “” ,c', 'split:2', ''],
    ['split pieces trimmed', 'a ,  b ', 'split:2', 'b'],
    ['unknown function', 'abc', 'upper:', 'abc'],
    ['section 2', '车', 'section:2', '铣'],
    ['section without a field', '车', 'section:5', ''],
    ['section 0', '车', 'section:0', ''],
  ])('%s', (_name, value, fn, expected) => {
    setFieldMap(sectionFields)
    expect(fieldValue({ name: '工序', value }, fn)).toBe(expected)
  })

  it('gives a page its own view of page and section fields', () => {
    const pageOfSection = { ref: 'self::s1::节内页码', name: '节内页码', value: '0', ownerKind: 'section', ownerRef: '1' }
    const pageA = { ref: 'self::p::a', name: '检验员', value: '张', ownerKind: 'page', ownerRef: '1:0' }
    const pageB = { ref: 'self::p::b', name: '检验员', value: '李', ownerKind: 'page', ownerRef: '1:2' }
    const other = { ref: 'self::x', name: '材料', value: '45' }
    setFieldMap([pageOfSection, pageA, pageB, other])
    expect(pageFieldContext(pageOfSection, '1:2').value).toBe('3')
    expect(pageOfSection.value).toBe('0')
    expect(pageFieldContext(pageA, '1:2')).toBe(pageB)
    expect(pageFieldContext(pageA, '1:5')).toBe(pageA)
    expect(pageFieldContext(other, '1:2')).toBe(other)
  })
})

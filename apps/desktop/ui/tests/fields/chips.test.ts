// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import {
  dataChipHtml,
  editableHtml,
  lockDataChips,
  optionBoxText,
  refreshDataChips,
  renderDataChips,
  setEmptyFunctionText,
  setFieldMap,
} from '../../src/fields'

beforeEach(() => {
  setEmptyFunctionText('-')
  setFieldMap([
    { ref: 'self::材料', label: '材料', name: '材料', value: '45钢' },
    { ref: 'self::零件', name: '零件', value: 'x，y' },
    { ref: 'self::短', name: '短', value: 'ab' },
    { ref: 'self::空', name: '空值', value: '' },
    { ref: 'self::方式', name: '方式', value: 'b', options: ['a', 'b'] },
    { ref: 'self::尺寸', name: '尺寸', value: '\\20[-0.1,+0.2]' },
    { ref: 'self::节内页码', name: '节内页码', value: '', ownerKind: 'section', ownerRef: '0' },
  ])
})

afterEach(() => {
  setEmptyFunctionText('')
  setFieldMap([])
})

function chip(key: string, text = '旧值', fn = '') {
  return dataChipHtml(key, text, '', fn)
}

describe('dataChipHtml', () => {
  it('escapes the key, the function and the text', () => {
    expect(dataChipHtml('self::"a"<b>', 'x & <y>', '', 'char:1')).toBe(
      '<span class="quon-data" data-src="self::&quot;a&quot;&lt;b&gt;" data-fn="char:1">x &amp; &lt;y&gt;</span>',
    )
  })

  it('shows the fallback only without a text and without a function', () => {
    expect(dataChipHtml('k', '', '材料')).toContain('>材料<')
    expect(dataChipHtml('k', '', '材料', 'char:1')).toContain('></span>')
  })
})

describe('renderDataChips', () => {
  it.each([
    ['the value', chip('self::材料'), '45钢'],
    ['by label', chip('材料'), '45钢'],
    ['split 2 of x，y', chip('self::零件', '', 'split:2'), 'y'],
    ['split 2 of a one-piece value shows the empty-function text', dataChipHtml('self::材料', '', '', 'split:2'), '-'],
    ['char 3 of two characters', chip('self::短', '', 'char:3'), '-'],
    ['an empty value without a function', chip('self::空'), ''],
    ['an unresolvable chip keeps its text', chip('self::删除了', '保存时的值'), '<span class="quon-data" data-src="self::删除了">保存时的值</span>'],
    ['choice fields become option boxes', chip('self::方式'), '<span data-opts="self::方式" data-opt="a">□a</span> <span data-opts="self::方式" data-opt="b">■b</span>'],
    ['values with markup characters stay text', dataChipHtml('self::材料', '', '', '') + '&lt;', '45钢&lt;'],
  ])('%s', (_name, html, expected) => {
    expect(renderDataChips(html)).toBe(expected)
  })

  it('escapes a value that looks like markup', () => {
    setFieldMap([{ ref: 'k', value: '<img src=x onerror=alert(1)>' }])
    expect(renderDataChips(chip('k'))).toBe('&lt;img src=x onerror=alert(1)&gt;')
  })

  it('marks notations of values and of the text around chips', () => {
    const html = renderDataChips(`\\(1) ${chip('self::尺寸')}`)
    expect(html).toContain('<span class="quon-circled" data-circled="1">1</span>')
    expect(html).toContain('<span class="quon-tol-main">20</span>')
    expect(renderDataChips('\\(2)')).toBe('<span class="quon-circled" data-circled="2">2</span>')
  })

  it('gives page-specific values for a page key', () => {
    expect(renderDataChips(chip('self::节内页码'), '0:4')).toBe('5')
  })
})

describe('chips in a live element', () => {
  it('locks chips, and reads them back without the flag', () => {
    const host = document.createElement('div')
    host.innerHTML = `前${chip('self::材料')}后`
    lockDataChips(host)
    expect(host.querySelector('.quon-data')!.getAttribute('contenteditable')).toBe('false')
    expect(editableHtml(host)).toBe(`前${chip('self::材料')}后`)
    expect(host.querySelector('.quon-data')!.getAttribute('contenteditable')).toBe('false')
  })

  it('refreshes chip texts and tells whether any changed', () => {
    const host = document.createElement('div')
    host.innerHTML = [
      chip('self::材料', '旧'),
      chip('self::空', '旧'),
      chip('self::方式', '旧'),
      chip('self::短', '旧', 'char:9'),
      chip('self::没有', '原样'),
    ].join('')
    expect(refreshDataChips(host)).toBe(true)
    expect(Array.from(host.querySelectorAll('.quon-data'), (c) => c.textContent)).toEqual(['45钢', '空值', '□a ■b', '-', '原样'])
    expect(refreshDataChips(host)).toBe(false)
  })

  it('writes option boxes as text', () => {
    expect(optionBoxText({ value: 'a；c', options: ['a', 'b', 'c'] })).toBe('■a □b ■c')
  })
})

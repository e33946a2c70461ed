import { describe, expect, it } from 'vitest'
import { formatPageNumber, replacePageTokens } from '../../src/layout/pageTokens'

describe('formatPageNumber', () => {
  it.each([
    [1004, 'chinese', '一千零四'],
    [10, 'chinese', '十'],
    [15, 'chinese', '十五'],
    [15, 'financial', '壹拾伍'],
    [110, 'chinese', '一百一十'],
    [101, 'chinese', '一百零一'],
    [1100, 'chinese', '一千一百'],
    [1010, 'chinese', '一千零一十'],
    [0, 'chinese', '零'],
    [10000, 'chinese', '10000'],
    [-1, 'financial', '-1'],
    [3999, 'roman', 'MMMCMXCIX'],
    [4000, 'roman', '4000'],
    [0, 'roman', '0'],
    [42, 'arabic', '42'],
    [42, 'unknown', '42'],
  ])('%i as %s is %s', (n, format, text) => {
    expect(formatPageNumber(n, format)).toBe(text)
  })
})

describe('replacePageTokens', () => {
  // Second page of section 3, whose pages are 5 and 6 of a 10-page document.
  const replace = (text: string, html = false) => replacePageTokens(text, 3, 6, 10, 2, 2, html)

  it('replaces the ampersand tokens', () => {
    expect(replace('第&n节 第&p页 共&P页 &N')).toBe('第3节 第6页 共10页 3')
  })

  it('formats the named tokens in any case', () => {
    expect(replace('{{QUON:SectionPageNo:ROMAN}}/{{quon:sectionPages}}')).toBe('II/2')
    expect(replace('{{quon:totalPages:chinese}}')).toBe('十')
  })

  it('leaves unknown names and formats as written', () => {
    expect(replace('{{quon:chapter}} {{quon:pageNo:hex}}')).toBe('{{quon:chapter}} {{quon:pageNo:hex}}')
  })

  it('keeps character references intact in block HTML only', () => {
    expect(replace('a&nbsp;&p&para;', true)).toBe('a&nbsp;6&para;')
    expect(replace('a&nbsp;', false)).toBe('a3bsp;')
  })
})

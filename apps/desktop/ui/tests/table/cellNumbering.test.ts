import { describe, expect, it } from 'vitest'
import { nextNumberText, suggestedNumber } from '../../src/table'
import { table } from './fixtures'

describe('continued numbering', () => {
  it.each([
    ['（3）', '（4）'],
    ['3. 钻孔', '4. '],
    ['十九、铣面', '二十、'],
    ['09', '10'],
    ['007', '008'],
    ['9）', '10）'],
    ['【12】', '【13】'],
    ['Ⅸ.', 'Ⅹ.'],
    ['ⅻ、', 'ⅹⅲ、'],
    ['MCM', undefined],
    ['Ⅻ', 'ⅩⅢ'],
    ['ⅭⅯⅩⅬⅠⅩ ', 'ⅭⅯⅬ'],
    ['九', '十'],
    ['二十三：', '二十四：'],
    ['玖、', '拾、'],
    ['拾玖', '贰拾'],
    ['九十九', undefined],
    ['1.5', undefined],
    ['12a', '13'],
    ['2024年', '2025'],
    ['步骤1', undefined],
    ['', undefined],
  ])('after %j comes %j', (text, next) => {
    expect(nextNumberText(text)).toBe(next)
  })

  it('looks up the column past blank cells and over merges to their first row', () => {
    const t = table(5, 2, [{ r: 1, c: 0, rowSpan: 2, colSpan: 2 }], {
      rows: [['（3）', 'a'], ['', ''], ['', ''], ['', ''], ['x', '']],
    })
    expect(suggestedNumber(t, 3, 0)).toBe('（4）')
    expect(suggestedNumber({ ...t, rows: [['（3）', 'a'], ['5、', ''], ['', ''], ['', ''], ['x', '']] }, 3, 1)).toBe('6、')
    expect(suggestedNumber({ ...t, rows: [['（3）', '7'], ['', ''], ['', ''], ['', ''], ['x', '']] }, 3, 1)).toBe('8')
    expect(suggestedNumber(t, 4, 0)).toBeUndefined()
  })
})

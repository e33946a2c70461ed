// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest'
import {
  cleanTypedValue,
  closeFormPopup,
  committedInPlace,
  enterFormValue,
  monthDays,
  openCalendar,
  openOptionMenu,
  parseDateValue,
  popupPosition,
  stepMonth,
  yearPage,
} from '../../src/fields/entry'
import { newFormField, readFormField, writeFormField, setFieldMap, ownFieldServices } from '../../src/fields'

afterEach(() => {
  closeFormPopup()
  document.body.innerHTML = ''
  setFieldMap([])
})

describe('cleaning typed values', () => {
  it.each([
    ['number', '  -1.2.3x ', '-1.23'],
    ['number', '1-2', '12'],
    ['date', ' 2024/3/5 ', '2024/3/5'],
    ['date', '2024.03.05号', '2024.03.05'],
    // Written with 年月日 the date keeps its parts instead of collapsing into 202435.
    ['date', '2024年3月5日', '2024-3-5'],
    ['date', '2024 年 12 月 1', '2024-12-1'],
    ['text', ' a\r\nb ', 'a\nb'],
    ['text', 'a<b&c\nd', '<span>a&lt;b&amp;c<br>d</span>'],
    ['text', '   ', ''],
  ])('%s %j is stored as %j', (kind, typed, stored) => {
    expect(cleanTypedValue(kind, typed)).toBe(stored)
  })

  it.each([
    ['a line', 'a\n\nb ', false, false, 'a b'],
    ['a multi-line text', 'a\r\nb ', true, false, 'a\nb '],
    ['a number', ' -1.2.3x ', false, true, '-1.23'],
  ])('commits %s typed in place', (_what, typed, multiline, number, expected) => {
    expect(committedInPlace(typed, { multiline, number })).toBe(expected)
  })
})

describe('date values', () => {
  it.each([
    ['2024/3/5', { year: 2024, month: 3, day: 5, separator: '/' }],
    ['2024 - 03 - 05', { year: 2024, month: 3, day: 5, separator: '-' }],
    ['2024.3.5', { year: 2024, month: 3, day: 5, separator: '.' }],
    ['2024年3月5日', { year: 2024, month: 3, day: 5, separator: '-' }],
    ['2024年3月5', { year: 2024, month: 3, day: 5, separator: '-' }],
    ['2024-13-05', null],
    ['2024-3/5', null],
    ['明天', null],
  ])('reads %j', (text, expected) => {
    expect(parseDateValue(text)).toEqual(expected)
  })

  it('lays a month out from the Monday on or before the first, and pages years by twelve', () => {
    const days = monthDays(2024, 3)
    expect(days).toHaveLength(42)
    expect(days[0]).toEqual({ year: 2024, month: 2, day: 26, out: true })
    expect(days[4]).toEqual({ year: 2024, month: 3, day: 1, out: false })
    expect(yearPage(2024)).toEqual(Array.from({ length: 12 }, (_, i) => 2016 + i))
    expect(stepMonth(2024, 1, -1)).toEqual({ year: 2023, month: 12 })
  })

  it('places a pop-up inside the window, above the field without room below', () => {
    expect(popupPosition({ left: 1000, top: 100, bottom: 120 }, { width: 252, height: 300 }, { width: 1200, height: 800 })).toEqual({ left: 940, top: 124 })
    expect(popupPosition({ left: 2, top: 700, bottom: 720 }, { width: 252, height: 300 }, { width: 1200, height: 800 })).toEqual({ left: 6, top: 396 })
    expect(popupPosition({ left: 10, top: 200, bottom: 220 }, { width: 100, height: 700 }, { width: 1200, height: 800 }).top).toBe(224)
  })
})

function fieldElement(kind: Parameters<typeof newFormField>[0], over: Record<string, unknown> = {}): HTMLElement {
  const el = document.createElement('span')
  writeFormField(el, { ...newFormField(kind), ...over })
  document.body.appendChild(el)
  return el
}
const click = (el: Element) => el.dispatchEvent(new MouseEvent('click', { bubbles: true }))

describe('the calendar and the option menu', () => {
  it('opens 2024/3/5 on March 2024 and stores a picked day with its separator', async () => {
    const anchor = fieldElement('date')
    const picked = openCalendar(anchor, '2024/3/5', new Date(2025, 0, 10))
    const cal = document.querySelector('.quon-ff-cal')!
    expect(cal.querySelector('.cal-title')?.textContent).toBe('2024 年 3 月')
    expect(cal.querySelector('.cal-day.on')?.getAttribute('data-date')).toBe('2024-03-05')
    click(cal.querySelector('[data-date="2024-03-09"]')!)
    expect(await picked).toBe('2024/03/09')
    expect(document.querySelector('.quon-ff-cal')).toBeNull()
  })

  it('moves through months and years, clears, and cancels on Escape', async () => {
    const anchor = fieldElement('date')
    const cleared = openCalendar(anchor, '', new Date(2025, 0, 10))
    const cal = () => document.querySelector('.quon-ff-cal')!
    click(cal().querySelector('.cal-prev')!)
    expect(cal().querySelector('.cal-title')?.textContent).toBe('2024 年 12 月')
    click(cal().querySelector('.cal-title')!)
    click(cal().querySelector('.cal-title')!)
    expect(cal().querySelector('.cal-title')?.textContent).toBe('2016 - 2027')
    click([...cal().querySelectorAll('.cal-year')].find((b) => b.textContent === '2020')!)
    click([...cal().querySelectorAll('.cal-month')].find((b) => b.textContent === '7 月')!)
    expect(cal().querySelector('.cal-title')?.textContent).toBe('2020 年 7 月')
    click(cal().querySelector('.cal-clear')!)
    expect(await cleared).toBe('')
    const cancelled = openCalendar(anchor, '2024-01-01')
    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }))
    expect(await cancelled).toBeUndefined()
  })

  it('opening a menu while the calendar is open cancels the calendar', async () => {
    const anchor = fieldElement('select', { options: ['甲', '乙'] })
    const calendar = openCalendar(anchor, '2024-01-01')
    const menu = openOptionMenu(anchor, ['甲', '乙'], ['乙'])
    expect(await calendar).toBeUndefined()
    expect(document.querySelector('.quon-ff-menu .item.on')?.textContent).toBe('乙')
    click(document.querySelectorAll('.quon-ff-menu .item')[0])
    expect(await menu).toBe('甲')
    expect(await openOptionMenu(anchor, [], [])).toBeUndefined()
  })
})

describe('entering a value', () => {
  it('toggles a radio option, clears it when chosen again, and writes a bound value through', async () => {
    const stored: string[] = []
    const release = ownFieldServices({ pickDataField: async () => null, setAttributeValue: (ref, v) => (stored.push(`${ref}=${v}`), true) })
    setFieldMap([{ ref: 'self::doc / 关重件类别', name: '关重件类别', value: '' }])
    const el = fieldElement('radio', { options: ['一般件', '关键件'], bind: 'self::doc / 关重件类别' })
    let commits = 0
    const option = () => el.querySelector('[data-fopt="关键件"]')!
    expect(await enterFormValue(el, option(), { zoom: 1, fit: 1, commit: () => commits++ })).toBe(true)
    expect(readFormField(el).value).toBe('关键件')
    expect(await enterFormValue(el, option(), { zoom: 1, fit: 1, commit: () => commits++ })).toBe(true)
    expect(readFormField(el).value).toBe('')
    expect(await enterFormValue(el, el, { zoom: 1, fit: 1, commit: () => commits++ })).toBe(false)
    expect(commits).toBe(2)
    expect(stored).toEqual(['self::doc / 关重件类别=关键件', 'self::doc / 关重件类别='])
    release()
  })

  it('does not react when bound to a read-only field', async () => {
    setFieldMap([{ ref: 'd2::doc / 零件号', name: '零件号', value: 'x' }])
    const el = fieldElement('date', { bind: 'd2::doc / 零件号' })
    expect(await enterFormValue(el, el, { zoom: 1, fit: 1, commit: () => {} })).toBe(false)
    expect(document.querySelector('.quon-ff-cal')).toBeNull()
  })

  it('types a number in place and keeps the old value on Escape', async () => {
    const el = fieldElement('number', { value: '5' })
    const typed = enterFormValue(el, el, { zoom: 1, fit: 1, commit: () => {} })
    const box = el.querySelector('input')!
    box.value = ' -1.2.3x '
    box.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }))
    expect(await typed).toBe(true)
    expect(readFormField(el).value).toBe('-1.23')
    const cancelled = enterFormValue(el, el, { zoom: 1, fit: 1, commit: () => {} })
    el.querySelector('input')!.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }))
    expect(await cancelled).toBe(false)
    expect(readFormField(el).value).toBe('-1.23')
    expect(el.querySelector('input')).toBeNull()
  })
})

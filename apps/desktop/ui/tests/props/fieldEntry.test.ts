import { describe, expect, it } from 'vitest'
import { colourEntry, lineWidthEntry, radiusEntry, rangeEntry } from '../../src/props/fieldEntry'
import { HEIGHT_RULE, PADDING_RULE, POSITION_RULE, WIDTH_RULE } from '../../src/props/blockRules'
import { STROKE_WIDTH_RULE, ANGLE_RULE } from '../../src/props/shapeRules'

describe('typed widths keep the precision of their values', () => {
  it.each([
    ['0.26', 0.26],
    [' 0.75 ', 0.75],
    ['1.234', 1.23],
    ['-2', 0],
    ['abc', 0],
    ['', 0],
  ])('line width %j gives %s', (text, stored) => {
    expect(lineWidthEntry(text)).toBe(stored)
  })

  it.each([
    ['2.26', 2.3],
    ['-1', 0],
    ['x', 0],
  ])('radius %j gives %s', (text, stored) => {
    expect(radiusEntry(text)).toBe(stored)
  })
})

describe('a value typed out of range is held to the range, never stored as typed', () => {
  it.each([
    ['width below its minimum', WIDTH_RULE, '3', 6],
    ['width cleared', WIDTH_RULE, '', 6],
    ['height below its minimum', HEIGHT_RULE, '0.04', 1],
    ['height keeps one decimal', HEIGHT_RULE, '12.345', 12.3],
    ['padding above its maximum', PADDING_RULE, '45', 30],
    ['padding negative', PADDING_RULE, '-3', 0],
    ['outline width above 3 mm', STROKE_WIDTH_RULE, '7', 3],
    ['outline width keeps two decimals', STROKE_WIDTH_RULE, '0.255555', 0.26],
    ['angle past a turn', ANGLE_RULE, '400', 360],
    ['no number at all', PADDING_RULE, '1e999', 0],
    ['a position off the page keeps one decimal', POSITION_RULE, '-12.34', -12.3],
    ['a position cleared', POSITION_RULE, '', 0],
  ])('%s', (_, rule, text, stored) => {
    expect(rangeEntry(text, rule)).toBe(stored)
  })
})

describe('colours are checked before they are written', () => {
  it.each([
    [null, ''],
    ['', ''],
    ['#3370FF', '#3370FF'],
    ['rgba(51, 112, 255, 0.5)', 'rgba(51, 112, 255, 0.5)'],
    ['red', 'red'],
    ['#12', null],
    ['url(javascript:alert(1))', null],
    ['red; background: url(x)', null],
    [42, null],
  ])('%j gives %j', (entry, result) => {
    expect(colourEntry(entry)).toBe(result)
  })
})

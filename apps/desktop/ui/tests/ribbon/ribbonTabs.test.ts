import { describe, expect, it } from 'vitest'
import { keptTab, panelArrows, shownTabs, wheelScroll } from '../../src/ribbon/ribbonTabs'

const keys = (c: Parameters<typeof shownTabs>[0]) => shownTabs(c).map((t) => t.key)
const plain = { selectedKind: null, isTemplate: false, headerFooterEditing: null }

describe('ribbon tabs', () => {
  it.each([
    ['nothing selected in a document', plain, ['file', 'home', 'insert', 'arrange', 'view']],
    ['a table', { ...plain, selectedKind: 'table' }, ['file', 'home', 'insert', 'table', 'arrange', 'view']],
    ['an image', { ...plain, selectedKind: 'image' }, ['file', 'home', 'insert', 'drawing', 'arrange', 'view']],
    ['a drawing', { ...plain, selectedKind: 'drawing' }, ['file', 'home', 'insert', 'drawing', 'arrange', 'view']],
    ['a footer being edited', { ...plain, headerFooterEditing: 'footer' }, ['file', 'home', 'insert', 'arrange', 'layout', 'view']],
    ['a template being designed', { ...plain, isTemplate: true, selectedKind: 'text' }, ['file', 'home', 'insert', 'arrange', 'layout', 'view']],
  ])('shows the tabs for %s', (_n, conditions, expected) => {
    expect(keys(conditions)).toEqual(expected)
  })

  it.each([
    ['table', ['file', 'home', 'table'], 'table'],
    ['table', ['file', 'home'], 'home'],
    ['layout', ['file', 'home', 'view'], 'home'],
  ])('keeps %s among %j as %s', (active, shown, expected) => {
    expect(keptTab(active, shown.map((key) => ({ key })))).toBe(expected)
  })
})

describe('ribbon panel scrolling', () => {
  it.each([
    ['content that fits', 0, 800, 800, { left: false, right: false }],
    ['at the start of wider content', 0, 400, 900, { left: false, right: true }],
    ['in the middle', 200, 400, 900, { left: true, right: true }],
    ['at the end', 500, 400, 900, { left: true, right: false }],
    ['within a pixel of the end', 499.5, 400, 900, { left: true, right: false }],
  ])('arrows for %s', (_n, left, client, width, expected) => {
    expect(panelArrows(left, client, width)).toEqual(expected)
  })

  it.each([
    ['pixel mode', { deltaX: 0, deltaY: 30, deltaMode: 0 }, 30],
    ['line mode', { deltaX: 0, deltaY: 3, deltaMode: 1 }, 48],
    ['page mode', { deltaX: 0, deltaY: -1, deltaMode: 2 }, -500],
    ['mostly sideways', { deltaX: 40, deltaY: 10, deltaMode: 0 }, null],
    ['no vertical part', { deltaX: 5, deltaY: 0, deltaMode: 0 }, null],
  ])('wheel in %s', (_n, e, expected) => {
    expect(wheelScroll(e, 500)).toBe(expected)
  })
})

import { describe, expect, it } from 'vitest'
import {
  builtInStyles,
  documentStyles,
  footerBandHeight,
  headerBandHeight,
  horizontalPadding,
  paperSize,
  sectionMargins,
  sectionPaper,
  verticalPadding,
} from '../../src/model'

describe('section paper', () => {
  it.each([
    ['section paper wins', { paper: 'A4L' }, { paper: 'A3L' }, 'A3L', [420, 297]],
    ['empty section paper uses the document paper', { paper: 'A3P' }, { paper: '' }, 'A3P', [297, 420]],
    ['neither gives A4L', { paper: '' }, {}, 'A4L', [297, 210]],
    ['unknown key keeps its name but has the A4L size', { paper: 'A4L' }, { paper: 'B5' }, 'B5', [297, 210]],
  ])('%s', (_name, doc, section, key, [w, h]) => {
    expect(sectionPaper(doc, section)).toBe(key)
    const size = paperSize(sectionPaper(doc, section))
    expect([size.width, size.height]).toEqual([w, h])
  })
})

describe('section margins and bands', () => {
  it.each([
    [{ margin: 0, marginTop: 20 }, { top: 20, right: 15, bottom: 15, left: 15 }],
    [{ margin: 10, marginLeft: 25, marginRight: -3 }, { top: 10, right: 10, bottom: 10, left: 25 }],
    [{}, { top: 15, right: 15, bottom: 15, left: 15 }],
  ])('margins of %j', (section, expected) => {
    expect(sectionMargins(section)).toEqual(expected)
  })

  it.each<[{ header: string; headerHeight?: number }, number]>([
    [{ header: '', headerHeight: 25 }, 0],
    [{ header: '&p' }, 10],
    [{ header: '&p', headerHeight: 18 }, 18],
    [{ header: '&p', headerHeight: -1 }, 10],
  ])('header band of %j is %s', (section, expected) => {
    expect(headerBandHeight(section)).toBe(expected)
    expect(footerBandHeight({ footer: section.header, footerHeight: section.headerHeight })).toBe(expected)
  })
})

describe('block padding', () => {
  it.each([
    [{}, 1, 1],
    [{ padding: 0 }, 0, 0],
    [{ padding: 2, paddingX: 0.5 }, 0.5, 2],
    [{ paddingY: -4 }, 1, 0],
  ])('padding of %j', (block, h, v) => {
    expect(horizontalPadding(block)).toBe(h)
    expect(verticalPadding(block)).toBe(v)
  })
})

describe('styles', () => {
  it('uses the built-in list while a document has none', () => {
    const styles = documentStyles({ styles: null })
    expect(styles.map((s) => s.id)).toEqual(['body', 'h1', 'h2', 'h3', 'h4', 'sub'])
    expect(styles[5]).toEqual({
      id: 'sub', name: '副标题',
      patch: { fontFamily: 'KaiTi', fontSize: 12, bold: false, italic: true, color: '#666', outlineLevel: 0 },
    })
    // Editing one document's copy must not change the list of the next.
    styles[0].patch.fontSize = 99
    expect(builtInStyles()[0].patch.fontSize).toBe(10.5)
  })
})

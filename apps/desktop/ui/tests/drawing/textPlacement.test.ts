// Where texts stand as CAD programs put them: justification, fitted and aligned texts, mirroring,
// multiline text wrapped at its width with its line spacing, and the control codes of text content.
import { describe, expect, it } from 'vitest'
import { decodeControlCodes } from '../../src/drawing/dxfText'
import { parseDxf } from '../../src/drawing/parseDxf'
import { textCorners } from '../../src/drawing/textExtent'
import { LINE_SPACING, placeText, stackMark, wrapLine } from '../../src/drawing/textLayout'
import type { Primitive, TextPrimitive } from '../../src/drawing/types'
import { block, dxf, insert, type Pairs } from './dxfFixtures'

const texts = (ps: Primitive[]) => ps.filter((p): p is TextPrimitive => p.type === 'text')
const readTexts = (entities: Pairs, extra: { tables?: Pairs; blocks?: Pairs } = {}) => texts(parseDxf(dxf({ entities, ...extra })).entities)
/** A monospaced measure: every character one unit wide at the size used. */
const mono = (s: string) => s.length
const round = (v: number) => Math.round(v * 1000) / 1000 + 0

const textPrimitive = (extra: Partial<TextPrimitive> = {}): TextPrimitive => ({
  type: 'text', layer: '0', color: 7, position: { x: 0, y: 0 }, height: 1, widthFactor: 1, obliqueAngle: 0,
  horizontalAlign: 'left', verticalAlign: 'alphabetic', rotation: 0, style: 'Standard', text: 'abcd', ...extra,
})

describe('wrapping a paragraph at a width', () => {
  it.each([
    ['fits as it is', 'one two', 7, ['one two']],
    ['breaks at blanks, which belong to neither line', 'one two  three', 8, ['one two', 'three']],
    ['keeps a word wider than the line whole', 'a verylongword b', 5, ['a', 'verylongword', 'b']],
    ['breaks between CJK characters', '技术要求未注圆角', 3, ['技术要', '求未注', '圆角']],
    ['breaks between CJK text and a word', '材料45钢', 3, ['材料', '45钢']],
    ['does not wrap without a width', 'one two three', 0, ['one two three']],
  ])('%s', (_, paragraph, width, expected) => {
    expect(wrapLine(paragraph, width, mono)).toEqual(expected)
  })
})

describe('placing a text in its own frame', () => {
  it('aligns every line of a centred or right-aligned text by its own width', () => {
    const lines = (horizontalAlign: TextPrimitive['horizontalAlign']) =>
      placeText(textPrimitive({ text: 'abcd\nab', horizontalAlign }), undefined, 1, 1, mono).lines.map((l) => [l.text, l.x])
    expect(lines('center')).toEqual([['abcd', -2], ['ab', -1]])
    expect(lines('right')).toEqual([['abcd', -4], ['ab', -2]])
  })

  it('wraps a multiline text at its width (divided by the width factor) and spaces lines by the factor', () => {
    const placed = placeText(textPrimitive({ text: 'aa bb cc dd ee', wrapWidth: 10, lineSpacing: 2, widthFactor: 2 }), undefined, 2, 2, mono)
    // At a cap of 2 for a height of 1 the width is 20 drawn, 10 before the width factor 2.
    expect(placed.lines.map((l) => [l.text, l.y])).toEqual([['aa bb cc', 0], ['dd ee', 2 * LINE_SPACING * 2]])
  })

  it.each([
    // [what, extra fields, scaleX, scaleY]
    ['a fitted text stretches along its line only', { fitWidth: 8 }, 2, 1],
    ['an aligned text keeps its proportions', { fitWidth: 8, keepsProportions: true }, 2, 2],
    ['an aligned text with a width factor keeps it', { fitWidth: 8, keepsProportions: true, widthFactor: 0.5 }, 2, 4],
    ['a backward text is mirrored along its line', { mirrorX: true }, -1, 1],
    ['an upside-down text is mirrored across its baseline', { mirrorY: true }, 1, -1],
  ])('%s', (_, extra, scaleX, scaleY) => {
    const placed = placeText(textPrimitive(extra), undefined, 1, 1, mono)
    expect([placed.scaleX, placed.scaleY]).toEqual([scaleX, scaleY])
  })

  it('sets every stacked fraction where it stands, after a gap, its parts above and below the middle of its line', () => {
    const t = textPrimitive({
      text: `d20${stackMark(0)} d36${stackMark(1)}\nab${stackMark(2)}`,
      horizontalAlign: 'right',
      stacks: [{ upper: '+0.1', lower: '-0.2', separator: '^' }, { upper: '+0.05', lower: '0', separator: '^' }, { upper: '1', lower: '2', separator: '#' }],
    })
    // A measurer that makes every character as wide as the text is high, so the expected offsets can be
    // worked out by hand: each stacked part is set smaller and stands after a small gap.
    const placed = placeText(t, undefined, 10, 10, (s) => s.length * 10)
    expect(placed.lines.map((l) => l.runs.map((r) => [r.text, round(r.x)]))).toEqual([[['d20', -136.6], [' d36', -76.8]], [['ab', -28.8]]])
    expect(placed.stacks.map((p) => [p.index, round(p.x), p.width])).toEqual([[0, -104.8, 28], [1, -35, 35], [2, -7, 7]])
    expect(placed.lines.map((l) => round(l.width))).toEqual([136.6, 28.8])
    const [first] = placed.stacks
    expect([round(first.upperY), round(first.lowerY)]).toEqual([round(-5 - 0.23 * 7), round(-5 + 0.87 * 7)])
  })

  it('keeps a value and its fraction together when a paragraph wraps', () => {
    const t = textPrimitive({ text: `aa bb${stackMark(0)} cc`, wrapWidth: 6, stacks: [{ upper: '+1', lower: '-1', separator: '^' }] })
    expect(placeText(t, undefined, 1, 1, mono).lines.map((l) => l.text)).toEqual(['aa', `bb${stackMark(0)}`, 'cc'])
  })

  it('fits a text from its start to the right edge of its last letter, not to its advance', () => {
    const placed = placeText(textPrimitive({ fitWidth: 7 }), undefined, 1, 1, mono, undefined, (s) => s.length - 0.5)
    expect(placed.scaleX).toBe(2)
  })

  it('counts an aligned, upside-down text in the extent by the box it is drawn in', () => {
    const corners = textCorners(textPrimitive({ fitWidth: 10, keepsProportions: true, mirrorY: true, height: 1 }), undefined)
    const ys = corners.map((c) => round(c.y))
    // Drawn below its baseline, grown from a height of 1 by the fit.
    expect(Math.max(...ys)).toBeCloseTo(0.3 * (10 / (4 * 0.58 * 1.38)), 2)
    expect(Math.min(...ys)).toBeCloseTo(-(10 / (4 * 0.58 * 1.38)), 2)
    expect(Math.max(...corners.map((c) => c.x))).toBeCloseTo(10)
  })
})

describe('texts read from the drawing', () => {
  const text = (extra: Pairs) => [0, 'TEXT', 8, '0', 10, 1, 20, 1, 11, 5, 21, 1, 40, 2, 1, 'abc', ...extra]

  it.each([
    // [what, extra groups, aligned, mirrorX, mirrorY]
    ['aligned (72 = 3) keeps its proportions', [72, 3], true, undefined, undefined],
    ['fitted (72 = 5) does not', [72, 5], undefined, undefined, undefined],
    ['backwards (71 = 2)', [71, 2], undefined, true, undefined],
    ['upside down (71 = 4)', [71, 4], undefined, undefined, true],
    ['backwards by its style', [7, 'BACK'], undefined, true, undefined],
    ['its own flags before the style\'s', [7, 'BACK', 71, 0], undefined, undefined, undefined],
  ])('a TEXT %s', (_, extra, aligned, mirrorX, mirrorY) => {
    const [t] = readTexts(text(extra), { tables: [0, 'STYLE', 2, 'BACK', 3, 'txt', 71, 2] })
    expect([t.keepsProportions, t.mirrorX, t.mirrorY]).toEqual([aligned, mirrorX, mirrorY])
  })

  it('turns over the texts of a mirrored reference, and not those of a rotated one', () => {
    const blocks = block('B', [...text([]), 0, 'MTEXT', 8, '0', 10, 0, 20, 0, 40, 1, 1, 'm'])
    const mirrored = readTexts(insert('B', 0, 0, [41, -1]), { blocks })
    expect(mirrored.map((t) => [t.mirrorY, round(t.rotation)])).toEqual([[true, round(Math.PI)], [true, round(Math.PI)]])
    const rotated = readTexts(insert('B', 0, 0, [50, 180]), { blocks })
    expect(rotated.map((t) => t.mirrorY)).toEqual([undefined, undefined])
  })

  it('wraps an MTEXT at its width (41) scaled with its reference, with its line spacing factor (44)', () => {
    const mtext = [0, 'MTEXT', 8, '0', 10, 0, 20, 0, 40, 1, 41, 30, 44, 1.5, 1, 'a long note']
    const [plain] = readTexts(mtext)
    expect([plain.wrapWidth, plain.lineSpacing]).toEqual([30, 1.5])
    const [scaled] = readTexts(insert('B', 0, 0, [41, 2, 42, 2]), { blocks: block('B', mtext) })
    expect(scaled.wrapWidth).toBeCloseTo(60)
    const [unwrapped] = readTexts([0, 'MTEXT', 8, '0', 10, 0, 20, 0, 40, 1, 1, 'x'])
    expect([unwrapped.wrapWidth, unwrapped.lineSpacing]).toEqual([undefined, undefined])
  })
})

describe('the height and width set for the whole of an MTEXT', () => {
  it.each([
    ['\\H3.5;note', 3.5, 1],
    ['\\H0.5x;note', 1, 1],
    ['{\\H0.5x;\\H2x;all of it}', 2, 1],
    ['{\\H0.5x;part} and the rest', 2, 1],
    ['\\fSimSun|b0|i0;\\W0.7;\\H3;技术要求', 3, 0.7],
    ['\\Lunderlined\\H3;x', 2, 1],
    ['note \\H3;more', 2, 1],
  ])('%j: height %s, width factor %s', (content, height, widthFactor) => {
    const [t] = readTexts([0, 'MTEXT', 8, '0', 10, 0, 20, 0, 40, 2, 1, content])
    expect([t.height, t.widthFactor]).toEqual([height, widthFactor])
  })
})

describe('control codes of text content', () => {
  it.each([
    ['%%uUnderlined%%u and %%Oover%%o, %%kstruck%%k', 'Underlined and over, struck'],
    ['%%065%%066 %%176 %%177', 'AB ° ±'],
    ['%%130 stays for its shape font', '%%130 stays for its shape font'],
    ['%%%%d is a percent sign and d', '%d is a percent sign and d'],
    ['plain text', 'plain text'],
  ])('%j', (raw, expected) => {
    expect(decodeControlCodes(raw)).toBe(expected)
  })
})

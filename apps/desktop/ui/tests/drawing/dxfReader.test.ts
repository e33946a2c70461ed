// The DXF reader on small fixtures: recognition, decoding, tables, blocks and the geometry rules.
import { describe, expect, it } from 'vitest'
import { BUDGET_WARNING } from '../../src/drawing/conversion'
import { decodeDrawingText, isDwgBytes, isDxfText } from '../../src/drawing/drawingText'
import { pairNumber, pairValue, readPairs, toNumber } from '../../src/drawing/dxfPairs'
import { EMPTY_DXF, NO_SECTION, parseDxf } from '../../src/drawing/parseDxf'
import { arcDrawnPoints, arcRulePoints, CHORD_TOLERANCE } from '../../src/drawing/arcs'
import { MAX_STACKS, stackMark } from '../../src/drawing/textLayout'
import type { ArcPrimitive, PolylinePrimitive, Primitive, TextPrimitive } from '../../src/drawing/types'
import { block, dxf, insert, layer, line, lines } from './dxfFixtures'

const polylines = (ps: Primitive[]) => ps.filter((p): p is PolylinePrimitive => p.type === 'polyline')
const texts = (ps: Primitive[]) => ps.filter((p): p is TextPrimitive => p.type === 'text')
const segments = (entity: (string | number)[]) => polylines(parseDxf(dxf({ entities: entity })).entities)[0]
/** The first arc read from the entities (and blocks), with the points the arc rule gives it. */
const curve = (entities: (string | number)[], blocks?: (string | number)[]) => {
  const arc = parseDxf(dxf({ entities, blocks })).entities.find((p): p is ArcPrimitive => p.type === 'arc')!
  return { ...arc, points: arcRulePoints(arc) }
}

describe('recognising drawing files', () => {
  it.each([
    ['plain', '0\nSECTION\n2\nHEADER\n', true],
    ['byte-order mark and blank lines', '\uFEFF\r\n\r\n  0\r\n  SECTION\r\n', true],
    ['lower case, CR line ends', '0\rsection\r', true],
    ['a comment first', '999\nmade by hand\n0\nSECTION\n', false],
    ['no line break', '0 SECTION', false],
    ['binary', 'AC1015\0\0\0', false],
  ])('%s', (_, text, expected) => {
    expect(isDxfText(text)).toBe(expected)
  })

  it.each([
    [[0x41, 0x43, 0x31, 0x30, 0x31, 0x35], true],
    [[0x41, 0x43, 0x31, 0x30, 0x31], false],
    [[0x41, 0x43, 0x31, 0x31, 0x31, 0x35], false],
  ])('DWG signature %j', (bytes, expected) => {
    expect(isDwgBytes(new Uint8Array(bytes))).toBe(expected)
  })
})

describe('decoding drawing text', () => {
  const gbk = (text: string) => {
    // The few GBK characters these fixtures use.
    const table: Record<string, number[]> = { 图: [0xcd, 0xbc], 层: [0xb2, 0xe3], 文: [0xce, 0xc4], 字: [0xd7, 0xd6] }
    return [...text].flatMap((c) => table[c] ?? [c.charCodeAt(0)])
  }
  const ascii = (text: string) => [...text].map((c) => c.charCodeAt(0))
  const body = (layerName: number[], content: number[]) => [
    ...ascii('0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n'), ...layerName,
    ...ascii('\n10\n0\n20\n0\n40\n2\n1\n'), ...content,
    ...ascii('\n0\nENDSEC\n0\nEOF\n'),
  ]
  const utf8 = (text: string) => [...new TextEncoder().encode(text)]

  it('reads GBK layer names and texts, and UTF-8 ones', () => {
    for (const bytes of [body(gbk('图层'), gbk('文字')), body(utf8('图层'), utf8('文字'))]) {
      const drawing = parseDxf(decodeDrawingText(new Uint8Array(bytes)))
      expect(texts(drawing.entities)[0]).toMatchObject({ layer: '图层', text: '文字' })
      expect(drawing.layers.map((l) => l.name)).toContain('图层')
    }
  })

  it.each([
    // Windows-1251 "Дом": the header's code page decides for drawings before AC1021.
    ['AC1015', 'ANSI_1251', [0xc4, 0xee, 0xec], 'Дом'],
    // From AC1021 on the text is UTF-8 whatever the code page says.
    ['AC1021', 'ANSI_1251', utf8('Дом'), 'Дом'],
    // A code page the web view does not know falls back to UTF-8, then GBK.
    ['AC1015', 'ANSI_9999', [0xce, 0xc4, 0xd7, 0xd6], '文字'],
    // Valid UTF-8 that holds a replacement character on purpose is still UTF-8.
    ['AC1021', 'ANSI_1252', utf8('孔\uFFFD'), '孔\uFFFD'],
    // Windows-1252 "90°", before AC1021 and in a newer drawing whose bytes are not UTF-8.
    ['AC1015', 'ANSI_1252', [0x39, 0x30, 0xb0], '90°'],
    ['AC1024', 'ANSI_1252', [0x39, 0x30, 0xb0], '90°'],
    // No code page named: UTF-8, else GBK.
    ['AC1015', '', [0xce, 0xc4, 0xd7, 0xd6], '文字'],
  ])('%s with %s', (version, codePage, content, expected) => {
    const header = utf8(lines([0, 'SECTION', 2, 'HEADER', 9, '$ACADVER', 1, version, 9, '$DWGCODEPAGE', 3, codePage, 0, 'ENDSEC']))
    const text = decodeDrawingText(new Uint8Array([...header, ...body([0x41], content)]))
    expect(texts(parseDxf(text).entities)[0].text).toBe(expected)
  })
})

describe('reader errors', () => {
  it.each([
    ['', EMPTY_DXF],
    ['not a number\nvalue\n', EMPTY_DXF],
    ['0\nLINE\n8\n0\n', NO_SECTION],
  ])('%j', (text, message) => {
    expect(() => parseDxf(text)).toThrow(message)
  })

  it.each([['\n'], ['\r\n'], ['\r'], ['mixed']])('reads lines ended by %j alike', (eol) => {
    const pairs = [0, 'SECTION', 2, 'ENTITIES', ...line(1, 2, 3, 4), 0, 'ENDSEC']
    const text = eol === 'mixed' ? lines(pairs).split('\n').map((l, i) => l + ['\r\n', '\r', '\n'][i % 3]).join('') : lines(pairs, eol)
    expect(polylines(parseDxf(text).entities)[0].points).toEqual([{ x: 1, y: 2 }, { x: 3, y: 4 }])
  })

  it('switches to CR line ends met far into the text, after a skipped section holding some', () => {
    const skipped = lines([0, 'SECTION', 2, 'OBJECTS', 1, 'a'], '\r\n').replace(/\r\n$/, '\r') + lines([1, 'b', 0, 'ENDSEC'], '\r\n')
    const many = Array.from({ length: 4000 }, (_, i) => line(i, 0, i, 1)).flat()
    const head = lines([0, 'SECTION', 2, 'ENTITIES', ...many], '\r\n')
    const tail = lines([...line(-5, -6, -7, -8), 0, 'ENDSEC', 0, 'EOF'], '\r')
    const read = polylines(parseDxf(skipped + head + tail).entities)
    expect(head.length).toBeGreaterThan(2 * 65536)
    expect(read).toHaveLength(4001)
    expect(read[4000].points).toEqual([{ x: -5, y: -6 }, { x: -7, y: -8 }])
  })

  it('reads only TABLES, BLOCKS and ENTITIES, wherever the others stand', () => {
    const text =
      lines([0, 'SECTION', 2, 'OBJECTS', ...line(50, 50, 60, 60), 0, 'ENDSEC']) +
      dxf({ entities: line(0, 0, 1, 1) }) +
      lines([0, 'SECTION', 2, 'HEADER', ...line(70, 70, 80, 80), 0, 'ENDSEC', 0, 'SECTION', 2, 'entities', ...line(2, 2, 3, 3), 0, 'ENDSEC'])
    expect(polylines(parseDxf(text).entities).map((p) => p.points[0].x)).toEqual([0, 2])
  })

  // A section that is not read is passed over by searching for its end: only a real "0 / ENDSEC" pair ends it.
  it.each([
    ['a text group holding ENDSEC', [1, 'ENDSEC', ...line(50, 50, 60, 60)]],
    ['ENDSEC inside a longer value', [1, 'x ENDSEC', 1, 'ENDSECTION']],
    ['a value 0 before a text ENDSEC', [1, '0', 1, 'ENDSEC']],
  ])('skips a section with %s to its real end', (_, inner) => {
    for (const eol of ['\n', '\r\n']) {
      const text = lines([0, 'SECTION', 2, 'OBJECTS', ...inner, ...line(50, 50, 60, 60), 0, 'ENDSEC'], eol) + dxf({ entities: line(0, 0, 1, 1) })
      expect(polylines(parseDxf(text).entities).map((p) => p.points[0].x)).toEqual([0])
    }
  })

  it.each([['endsec'], ['EndSec'], ['  ENDSEC  ']])('ends a skipped section at %j', (word) => {
    const text = lines([0, 'SECTION', 2, 'OBJECTS', ...line(50, 50, 60, 60), 0, word]) + dxf({ entities: line(0, 0, 1, 1) })
    expect(polylines(parseDxf(text).entities).map((p) => p.points[0].x)).toEqual([0])
  })

  it('passes over groups between sections with a skipped section', () => {
    const text = lines([0, 'SECTION', 2, 'OBJECTS', 0, 'EndSec', ...line(50, 50, 60, 60), 0, 'ENDSEC']) + dxf({ entities: line(0, 0, 1, 1) })
    expect(polylines(parseDxf(text).entities).map((p) => p.points[0].x)).toEqual([0])
  })

  it('reads numbers in place exactly as parseFloat does', () => {
    const values = [
      '0', '-0', '+1', '1.', '.5', '-.5', '  12.25  ', '\t3', '1e5', '1E-5', '2.5e+3', '1e', '1e+', '1.5abc', 'abc', '', ' ', '.', '-',
      '+-1', '0x10', '1e400', '-1e400', '1e-400', 'Infinity', 'NaN', '123456789012345', '1234567890123456', '12345678901234567890',
      '0.1', '0.3333333333333333', '0.33333333333333331', '9007199254740993', '1e22', '1e23', '1.7976931348623157e308', '5e-324',
      '000123.4500', '1e00005', '1e000005', '4.35\u00a0',
    ]
    // And random decimals of every length, as drawings write them.
    let seed = 7
    const random = () => (seed = (seed * 16807) % 2147483647) / 2147483647
    for (let k = 0; k < 3000; k++) {
      const digits = 1 + Math.floor(random() * 17)
      values.push(((random() - 0.5) * 10 ** Math.floor(random() * 12 - 4)).toPrecision(digits))
      values.push(((random() - 0.5) * 10 ** Math.floor(random() * 40 - 20)).toExponential(digits - 1))
    }
    for (const value of values) {
      const pairs = readPairs(`10\n${value}\n`)
      expect(Object.is(pairNumber(pairs, 0, -7), toNumber(value, -7)), value).toBe(true)
    }
  })

  // Plain code lines are read by a quick scan; every other spelling must read as the general way does.
  it.each([
    ['0', 0],
    ['  0', 0],
    ['  10  ', 10],
    ['999', 999],
    ['123456789', 123456789],
    ['000000000010', 10],
    ['+10', 10],
    ['-1', -1],
    ['\t8', 8],
    ['8\t', 8],
    ['1234567890', null],
    ['1 0', null],
    ['1.0', null],
    ['x1', null],
    ['', null],
    ['   ', null],
  ])('reads the code line %j as %s', (spelling, expected) => {
    for (const eol of ['\n', '\r\n', '\r']) {
      const pairs = readPairs(`${spelling}${eol}VALUE${eol}  1${eol}next${eol}`)
      const read = Array.from({ length: pairs.length }, (_, i) => [pairs.codes[i], pairValue(pairs, i)])
      expect(read, JSON.stringify(eol)).toEqual(expected === null ? [[1, 'next']] : [[expected, 'VALUE'], [1, 'next']])
    }
  })

  // Value lines after a CR LF are checked for lone CRs one by one; each must split the text as LF line ends would.
  it.each([
    ['inside a value', '  1\r\nab\rcd\r\n  2\r\nx\r\n'],
    ['starting a value', '  1\r\n\rab\r\n  2\r\nx\r\n'],
    ['just before the CR LF', '  1\r\nab\r\r\n  2\r\nx\r\n'],
    ['as a whole value line', '  1\r\n\r  2\r\nx\r\n'],
    ['in a value ended by LF alone', '  1\r\na\rb\n  2\r\nx\n'],
    ['nowhere, a value ended by LF alone', '  1\r\nab\n  2\r\nx\r\n'],
    ['at the very end', '  1\r\nab\r\n  2\r\nx\r'],
  ])('reads a lone CR %s as a line end', (_, text) => {
    const read = (t: string) => {
      const pairs = readPairs(t)
      return Array.from({ length: pairs.length }, (_, i) => [pairs.codes[i], pairValue(pairs, i)])
    }
    expect(read(text)).toEqual(read(text.replace(/\r\n?/g, '\n')))
  })

  it('skips pairs whose code is no integer and numbers that do not parse', () => {
    const text = lines([0, 'SECTION', 2, 'ENTITIES', 0, 'LINE', 'x1', 'junk', 10, 'abc', 20, 1, 11, 5, 21, 1, 0, 'ENDSEC'])
    expect(polylines(parseDxf(text).entities)[0].points).toEqual([{ x: 0, y: 1 }, { x: 5, y: 1 }])
  })
})

describe('tables, layers and colours', () => {
  it('takes dash patterns from line types, dots widened, and polylines without their own from the layer', () => {
    const drawing = parseDxf(
      dxf({
        tables: [
          0, 'LTYPE', 2, 'dashdot', 49, 10, 49, -2, 49, 0, 49, -2,
          0, 'LTYPE', 2, 'ALLDASH', 49, 5, 49, 5,
          ...layer('A', 3, 'DASHDOT'), ...layer('B', 5, 'alldash'), ...layer('C', 0),
          0, 'STYLE', 2, 'wide', 3, 'simsun.ttf', 41, 50, 50, 95,
        ],
        entities: [...line(0, 0, 1, 0, [8, 'A']), ...line(0, 0, 1, 0, [8, 'B']), ...line(0, 0, 1, 0, [8, 'C']), ...line(0, 0, 1, 0, [8, 'NEW'])],
      }),
    )
    expect(drawing.layers.find((l) => l.name === 'A')).toMatchObject({ color: 3, dash: [10, 2, 0.14, 2] })
    const [a, b, c, added] = polylines(drawing.entities)
    expect(a.dash).toEqual([10, 2, 0.14, 2])
    expect([b.dash, b.color, c.color, added.color]).toEqual([undefined, 5, 7, 7])
    expect(drawing.layers.find((l) => l.name === 'NEW')).toEqual({ name: 'NEW', color: 7, linetype: 'CONTINUOUS' })
    expect(drawing.textStyles[0]).toMatchObject({ name: 'wide', fontFile: 'simsun.ttf', widthFactor: 20 })
    expect(drawing.textStyles[0].obliqueAngle).toBeCloseTo((80 * Math.PI) / 180)
  })

  // A dash 4, gap 1 line type and a dash 1, gap 1 one; layer "D" is dashed by the first, "S" solid.
  const dashTables = [0, 'LTYPE', 2, 'LONG', 49, 4, 49, -1, 0, 'LTYPE', 2, 'short', 49, 1, 49, -1, ...layer('D', 1, 'LONG'), ...layer('S', 2)]
  const header = (...variables: (string | number)[]) => variables
  it.each([
    ['by layer', [], [...line(0, 0, 9, 0, [8, 'D'])], [4, 1]],
    ['"BYLAYER" in any case', [], [...line(0, 0, 9, 0, [8, 'D', 6, 'ByLayer'])], [4, 1]],
    ['its own on a solid layer', [], [...line(0, 0, 9, 0, [8, 'S', 6, 'SHORT'])], [1, 1]],
    ['its own solid one on a dashed layer', [], [...line(0, 0, 9, 0, [8, 'D', 6, 'CONTINUOUS'])], undefined],
    ['a line type the table lacks', [], [...line(0, 0, 9, 0, [8, 'D', 6, 'NOWHERE'])], undefined],
    ['its own scale (48)', [], [...line(0, 0, 9, 0, [8, 'S', 6, 'LONG', 48, 2])], [8, 2]],
    ['a scale of 0 counts as 1', [], [...line(0, 0, 9, 0, [8, 'S', 6, 'LONG', 48, 0])], [4, 1]],
    ['$LTSCALE among other variables', header(9, '$ACADVER', 1, 'AC1032', 9, '$EXTMIN', 10, 0, 20, 0, 30, 0, 9, '$LTSCALE', 40, 10, 9, '$CELTSCALE', 40, 3), [...line(0, 0, 9, 0, [8, 'D'])], [40, 10]],
    ['$LTSCALE times its own', header(9, '$LTSCALE', 40, 0.5, 9, '$ACADVER', 1, 'AC1015'), [...line(0, 0, 9, 0, [8, 'S', 6, 'short', 48, 3])], [1.5, 1.5]],
    ['a $LTSCALE of 0 counts as 1', header(9, '$LTSCALE', 40, 0), [...line(0, 0, 9, 0, [8, 'D'])], [4, 1]],
    ['by block at the top counts as solid', [], [...line(0, 0, 9, 0, [8, 'D', 6, 'BYBLOCK'])], undefined],
    ['by block in a reference with its own', [], insert('B', 0, 0, [8, 'S', 6, 'short']), [1, 1]],
    ['by block in a reference by layer', [], insert('B', 0, 0, [8, 'D']), [4, 1]],
    ['in a reference scaled by 3', [], insert('L', 0, 0, [41, 3, 42, 3]), [12, 3]],
    ['an arc by its own', header(9, '$LTSCALE', 40, 2), [0, 'ARC', 8, 'S', 6, 'LONG', 10, 0, 20, 0, 40, 5, 50, 0, 51, 90], [8, 2]],
  ])('a line dashed %s', (_, headerPairs, entities, dash) => {
    const drawing = parseDxf(dxf({
      header: headerPairs.length > 0 ? headerPairs : undefined,
      tables: dashTables,
      blocks: [...block('B', line(0, 0, 9, 0, [8, '0', 6, 'BYBLOCK'])), ...block('L', line(0, 0, 3, 0, [8, 'S', 6, 'LONG']))],
      entities,
    }))
    const drawn = drawing.entities.find((p) => p.type === 'polyline' || p.type === 'arc') as PolylinePrimitive | ArcPrimitive
    expect(drawn.dash).toEqual(dash)
    // The layer keeps its line type's own pattern.
    expect(drawing.layers.find((l) => l.name === 'D')?.dash).toEqual([4, 1])
  })

  it.each([
    // [entity colour, expected colour]: by block takes the INSERT's, by layer the inherited layer's.
    [0, 1],
    [256, 4],
    [undefined, 4],
    [6, 6],
  ])('an entity on layer 0 in a block inserted on layer A, colour %s', (own, expected) => {
    const drawing = parseDxf(
      dxf({
        tables: layer('A', 4),
        blocks: block('B', line(0, 0, 1, 1, own === undefined ? [] : [62, own])),
        entities: insert('B', 0, 0, [8, 'A', 62, 1]),
      }),
    )
    expect(polylines(drawing.entities)[0]).toMatchObject({ layer: 'A', color: expected })
  })
})

describe('layers turned off and frozen', () => {
  const tables = [...layer('ON', 1), ...layer('OFF', -5), ...layer('FROZEN', 3), 70, 1]
  const blocks = block('B', [...line(0, 0, 1, 1), ...line(0, 0, 2, 2, [8, 'ON'])])
  const shown = (entities: (string | number)[]) => parseDxf(dxf({ tables, blocks, entities })).entities.map((p) => p.layer)
  it.each([
    ['an entity on a layer turned off or frozen is not drawn', [...line(0, 0, 1, 1, [8, 'OFF']), ...line(0, 0, 1, 1, [8, 'FROZEN']), ...line(0, 0, 1, 1, [8, 'ON'])], ['ON']],
    ['a reference on a layer turned off hides what takes its layer, not its entities on their own layers', insert('B', 0, 0, [8, 'OFF']), ['ON']],
    ['a reference on a frozen layer is gone whole, its attributes too', [...insert('B', 0, 0, [8, 'FROZEN', 66, 1]), 0, 'ATTRIB', 8, 'ON', 10, 0, 20, 0, 40, 1, 1, 'TAG', 70, 0, 0, 'SEQEND', 8, '0'], []],
    ['an attribute on a layer turned off is not drawn', [...insert('B', 0, 0, [8, 'ON', 66, 1]), 0, 'ATTRIB', 8, 'OFF', 10, 0, 20, 0, 40, 1, 1, 'TAG', 70, 0, 0, 'SEQEND', 8, '0'], ['ON', 'ON']],
  ])('%s', (_, entities, layers) => {
    expect(shown(entities)).toEqual(layers)
  })
  it('keeps a layer turned off in the table with its colour', () => {
    expect(parseDxf(dxf({ tables, entities: line(0, 0, 1, 1, [8, 'ON']) })).layers.find((l) => l.name === 'OFF')).toMatchObject({ color: 5, hidden: 'off' })
  })
})

describe('block references', () => {
  it('draws a chain of 14 references down to the 13th block and skips the 14th reference', () => {
    const blocks = Array.from({ length: 14 }, (_, i) => block(`B${i + 1}`, [...line(i, 0, i, 1), ...insert(`B${i + 2}`)])).flat()
    const drawing = parseDxf(dxf({ blocks: [...blocks, ...block('B15', line(99, 0, 99, 1))], entities: insert('B1') }))
    expect(polylines(drawing.entities).map((p) => p.points[0].x)).toEqual(Array.from({ length: 13 }, (_, i) => i))
  })

  it('places block content through translate, rotate, scale and the base point; attributes with the outer matrix', () => {
    const drawing = parseDxf(
      dxf({
        blocks: block('B', line(1, 1, 2, 1), [1, 1]),
        entities: [
          ...insert('B', 10, 20, [50, 90, 41, 2, 42, 0, 66, 1]),
          0, 'ATTRIB', 8, '0', 10, 5, 20, 5, 40, 2, 1, 'visible', 70, 0,
          0, 'ATTRIB', 8, '0', 10, 5, 20, 5, 40, 2, 1, 'hidden', 70, 1,
          0, 'SEQEND', 8, '0',
          ...insert('MISSING'),
        ],
      }),
    )
    const [p] = polylines(drawing.entities)
    expect(p.points[0].x).toBeCloseTo(10)
    expect(p.points[0].y).toBeCloseTo(20)
    expect(p.points[1].x).toBeCloseTo(10)
    expect(p.points[1].y).toBeCloseTo(22)
    expect(texts(drawing.entities).map((t) => [t.text, t.position, t.height])).toEqual([['visible', { x: 5, y: 5 }, 2]])
  })

  it('stops at the point budget with one warning, however deep the references multiply', () => {
    // Ten references per level, eight levels: 10^8 lines without the budget.
    const levels = Array.from({ length: 8 }, (_, i) => block(`L${i}`, Array.from({ length: 10 }, () => insert(`L${i + 1}`)).flat())).flat()
    const drawing = parseDxf(dxf({ blocks: [...levels, ...block('L8', line(0, 0, 1, 1))], entities: insert('L0') }), { pointBudget: 1000 })
    expect(drawing.entities.length).toBe(500)
    expect(drawing.warnings).toEqual([BUDGET_WARNING])
  })
})

describe('model space and the saved layout', () => {
  // The layout active when the drawing was saved: a frame in paper units, a title, a heavy polyline
  // whose vertices carry no flag of their own and a reference with its attribute.
  const layout = [
    ...line(0, 0, 420, 0, [67, 1]), ...line(420, 0, 420, 297, [67, 1]),
    0, 'TEXT', 8, '0', 67, 1, 10, 300, 20, 20, 40, 5, 1, 'TITLE',
    0, 'POLYLINE', 8, '0', 67, 1, 66, 1, 70, 0, 0, 'VERTEX', 8, '0', 10, 380, 20, 250, 0, 'VERTEX', 8, '0', 10, 400, 20, 280, 0, 'SEQEND', 8, '0',
    ...insert('MARK', 350, 100, [67, 1, 66, 1]), 0, 'ATTRIB', 8, '0', 10, 350, 20, 100, 40, 2, 1, 'SHEET 1', 70, 0, 0, 'SEQEND', 8, '0',
  ]
  const blocks = block('MARK', line(0, 0, 5, 5))
  it.each([
    ['the model alone is drawn, wherever the layout stands among it', [...line(10, 10, 60, 40), ...layout, ...insert('MARK', 60, 40, [67, 0])], { minX: 10, minY: 10, maxX: 65, maxY: 45 }, 2],
    ['a drawing drawn in its layout alone shows the layout', layout, { minX: 0, minY: 0, maxX: 420, maxY: 297 }, 6],
  ])('%s', (_, entities, bounds, count) => {
    const drawing = parseDxf(dxf({ blocks, entities }))
    expect(drawing.bounds).toEqual(bounds)
    expect(drawing.entities).toHaveLength(count)
  })
})

describe('curves', () => {
  it.each([
    [1, 72],
    [0.1, 72],
    [200, 256],
  ])('a full circle of radius %s has %s segments', (radius, count) => {
    const p = curve([0, 'CIRCLE', 8, '0', 10, 0, 20, 0, 40, radius])
    expect(p.points.length).toBe(count)
    expect(p.closed).toBe(true)
    expect(p.points[count / 4].x).toBeCloseTo(0)
    expect(p.points[count / 4].y).toBeCloseTo(radius)
  })

  it('a 10 degree arc of radius 1 has 8 segments', () => {
    const p = curve([0, 'ARC', 8, '0', 10, 0, 20, 0, 40, 1, 50, 355, 51, 5])
    expect(p.points.length).toBe(9)
    expect(p.points[0].x).toBeCloseTo(Math.cos((-5 * Math.PI) / 180))
    expect(p.points[8].y).toBeCloseTo(Math.sin((5 * Math.PI) / 180))
  })

  it.each([
    // [bulge, included angle in degrees, lowest y]: positive bulges from left to right dip below the chord.
    [1, 180, -1],
    [2, 253.74, -1.25 - 0.75],
    [-1, 180, 0],
  ])('a polyline bulge of %s', (bulge, degrees, lowest) => {
    const p = segments([0, 'LWPOLYLINE', 8, '0', 90, 2, 70, 0, 10, -1, 20, 0, 42, bulge, 10, 1, 20, 0])
    const ys = p.points.map((q) => q.y)
    expect(Math.min(...ys)).toBeCloseTo(lowest, 1)
    expect(p.points.at(-1)).toEqual({ x: 1, y: 0 })
    // Segment count follows the included angle (5 degree steps, at least 8).
    expect(p.points.length - 1).toBe(Math.max(8, Math.ceil(degrees / 5)))
  })

  it('a closed polyline joins its last vertex to the first through the last bulge', () => {
    const p = segments([0, 'LWPOLYLINE', 8, '0', 70, 1, 10, 0, 20, 0, 10, 2, 20, 0, 42, 1])
    expect(p.closed).toBe(true)
    expect(Math.max(...p.points.map((q) => q.y))).toBeCloseTo(1)
    expect(p.points.at(-1)!.x).not.toBe(0)
  })

  it('evaluates a clamped B-spline through its end points and a fit-point curve through its points', () => {
    const spline = segments([
      0, 'SPLINE', 8, '0', 71, 3, 72, 8, 73, 4,
      40, 0, 40, 0, 40, 0, 40, 0, 40, 1, 40, 1, 40, 1, 40, 1,
      10, 0, 20, 0, 10, 1, 20, 2, 10, 3, 20, 2, 10, 4, 20, 0,
    ])
    expect(spline.points.length).toBe(97)
    expect(spline.points[0]).toEqual({ x: 0, y: 0 })
    expect(spline.points[96].x).toBeCloseTo(4)
    expect(spline.points[48]).toEqual({ x: 2, y: 1.5 })
    const fitted = segments([0, 'SPLINE', 8, '0', 71, 3, 11, 0, 21, 0, 11, 1, 21, 1, 11, 2, 21, 0])
    expect(fitted.points.length).toBe(25)
    expect(fitted.points[12]).toEqual({ x: 1, y: 1 })
  })

  it('samples a half ellipse open and a full one closed', () => {
    const half = curve([0, 'ELLIPSE', 8, '0', 10, 0, 20, 0, 11, 2, 21, 0, 40, 0.5, 41, 0, 42, Math.PI])
    expect(half.closed).toBe(false)
    expect(half.points[0].x).toBeCloseTo(2)
    expect(half.points.at(-1)!.x).toBeCloseTo(-2)
    expect(Math.max(...half.points.map((q) => q.y))).toBeCloseTo(1)
    expect(curve([0, 'ELLIPSE', 8, '0', 10, 0, 20, 0, 11, 2, 21, 0, 40, 0.5]).closed).toBe(true)
  })

  it('a circle in a reference stretched twice along x is the ellipse it becomes, its extent included', () => {
    const drawing = parseDxf(dxf({ entities: insert('C', 10, 0, [41, 2, 42, 1]), blocks: block('C', [0, 'CIRCLE', 8, '0', 10, 0, 20, 0, 40, 1]) }))
    const arc = drawing.entities[0] as ArcPrimitive
    for (const q of arcRulePoints(arc)) expect(((q.x - 10) / 2) ** 2 + q.y ** 2).toBeCloseTo(1)
    expect(drawing.bounds).toEqual({ minX: 8, minY: -1, maxX: 12, maxY: 1 })
  })

  it.each([
    // [radius in drawing units, pixels per unit, points drawn]: a circle a few pixels round needs few.
    [1, 1, 7],
    [1, 0.2, 4],
    [1, 100, 63],
    // From about 130 pixels round the rule's points are the fewer, and they are drawn.
    [1, 1000, 72],
    [50, 20, 100],
  ])('a circle of radius %s drawn at %s pixels a unit gets %s points, its chords within tolerance', (radius, scale, count) => {
    const arc = curve([0, 'CIRCLE', 8, '0', 10, 0, 20, 0, 40, radius])
    const drawn = arcDrawnPoints(arc, scale)
    expect(drawn).toHaveLength(count)
    if (count === arc.points.length) return expect(drawn).toEqual(arc.points)
    // The middle of every chord (closing one included) lies within the tolerance of the circle, on screen.
    for (let i = 0; i < drawn.length; i++) {
      const a = drawn[i]
      const b = drawn[(i + 1) % drawn.length]
      expect(Math.abs(radius - Math.hypot((a.x + b.x) / 2, (a.y + b.y) / 2)) * scale).toBeLessThanOrEqual(CHORD_TOLERANCE + 1e-9)
    }
  })

  it('an arc drawn with few points still ends where the arc ends', () => {
    const arc = curve([0, 'ARC', 8, '0', 10, 0, 20, 0, 40, 1, 50, 0, 51, 90])
    const drawn = arcDrawnPoints(arc, 1)
    expect(drawn.length).toBeLessThan(arc.points.length)
    expect(drawn[0].x).toBeCloseTo(1)
    expect(drawn.at(-1)!.x).toBeCloseTo(0)
    expect(drawn.at(-1)!.y).toBeCloseTo(1)
  })
})

describe('object coordinate systems', () => {
  const box = (entities: (string | number)[], blocks?: (string | number)[]) => {
    const { minX, minY, maxX, maxY } = parseDxf(dxf({ entities, blocks })).bounds
    return [minX, minY, maxX, maxY].map((v) => Math.round(v * 1000) / 1000 + 0)
  }
  const mirrored = [210, 0, 220, 0, 230, -1]
  it.each([
    ['a mirrored circle stands across the y axis', [0, 'CIRCLE', 8, '0', 10, 3, 20, 4, 40, 1, ...mirrored], [-4, 3, -2, 5]],
    ['a mirrored arc runs the other way round', [0, 'ARC', 8, '0', 10, 5, 20, 0, 40, 1, 50, 0, 51, 90, ...mirrored], [-6, 0, -5, 1]],
    ['a mirrored light polyline', [0, 'LWPOLYLINE', 8, '0', 90, 2, 38, 7, 10, 1, 20, 1, 10, 2, 20, 2, ...mirrored], [-2, 1, -1, 2]],
    ['a mirrored 2D polyline', [0, 'POLYLINE', 8, '0', 66, 1, 70, 0, ...mirrored, 0, 'VERTEX', 8, '0', 10, 1, 20, 1, 0, 'VERTEX', 8, '0', 10, 2, 20, 2, 0, 'SEQEND'], [-2, 1, -1, 2]],
    ['a circle upright in the y-z plane is a line seen from above, at its elevation', [0, 'CIRCLE', 8, '0', 10, 0, 20, 0, 30, 5, 40, 1, 210, 1, 220, 0, 230, 0], [5, -1, 5, 1]],
    ['a plain extrusion changes nothing', [0, 'CIRCLE', 8, '0', 10, 3, 20, 4, 40, 1, 210, 0, 220, 0, 230, 1], [2, 3, 4, 5]],
    ['a line is in world coordinates whatever its extrusion', [0, 'LINE', 8, '0', 10, 1, 20, 1, 11, 2, 21, 2, ...mirrored], [1, 1, 2, 2]],
  ])('%s', (_, entities, expected) => {
    expect(box(entities)).toEqual(expected)
  })

  it('places a mirrored reference and a mirrored text by their object coordinates, the text turned over', () => {
    expect(box(insert('B', 10, 0, mirrored), block('B', line(0, 0, 1, 0)))).toEqual([-11, 0, -10, 0])
    const [t] = texts(parseDxf(dxf({ entities: [0, 'TEXT', 8, '0', 10, 2, 20, 3, 40, 1, 1, 'x', ...mirrored] })).entities)
    expect([t.position, Math.round(t.rotation * 1000) / 1000, t.mirrorY]).toEqual([{ x: -2, y: 3 }, 3.142, true])
  })
})

describe('texts', () => {
  it.each([
    // [the text's angle in the block, the reference's x and y scale, its height, width factor, direction and slant (degrees)]
    [0, 2, 0.5, 0.75, 4, 0, 0],
    [90, 2, 1, 3, 0.5, 90, 0],
    [45, 2, 1, 1.5 * Math.sqrt(1.6), 1.25, (Math.atan(0.5) * 180) / Math.PI, -(Math.atan(0.75) * 180) / Math.PI],
    [30, 3, 3, 4.5, 1, 30, 0],
  ])('a text at %s degrees in a reference scaled %s by %s is as high, wide and slanted as the scaling makes it', (angle, sx, sy, height, widthFactor, direction, slant) => {
    const drawing = parseDxf(dxf({
      blocks: block('B', [0, 'TEXT', 8, '0', 10, 0, 20, 0, 40, 1.5, 50, angle, 1, 'AB']),
      entities: insert('B', 0, 0, [41, sx, 42, sy]),
    }))
    const [t] = texts(drawing.entities)
    expect(t.height).toBeCloseTo(height, 9)
    expect(t.widthFactor).toBeCloseTo(widthFactor, 9)
    expect((t.rotation * 180) / Math.PI).toBeCloseTo(direction, 9)
    expect((t.obliqueAngle * 180) / Math.PI).toBeCloseTo(slant, 9)
  })

  const tol = (upper: string, lower: string, separator = '^') => ({ upper, lower, separator })
  it.each([
    ['%%d %%C %%p 100%%%% \\U+4E2D', undefined, '° Ø ± 100% 中'],
    ['{\\fSimSun|b0;\\H2.5x;Ø20\\S+0.1^-0.2;}\\Pnext\\~line', [tol('+0.1', '-0.2')], `Ø20${stackMark(0)}\nnext line`],
    ['\\S1/1;\\S3#;\\LA\\l', undefined, '13A'],
    // Every stacked fraction where it stands: two toleranced values in one text, one on the next line.
    ['%%c20\\S+0.1^-0.2; %%c36\\S+0.05^-0.03;\\P{\\H0.7x;\\S1#2;}', [tol('+0.1', '-0.2'), tol('+0.05', '-0.03'), tol('1', '2', '#')], `Ø20${stackMark(0)} Ø36${stackMark(1)}\n${stackMark(2)}`],
    // A mark's noncharacter in the text itself is none.
    ['a\uFDD0\\U+FDD1b', undefined, 'ab'],
  ])('MTEXT %j', (content, stacks, expected) => {
    const [t] = texts(parseDxf(dxf({ entities: [0, 'MTEXT', 8, '0', 10, 0, 20, 0, 40, 2, 71, 5, 1, content] })).entities)
    expect(t.text).toBe(expected)
    expect(t.stacks).toEqual(stacks)
    expect([t.horizontalAlign, t.verticalAlign]).toEqual(['center', 'middle'])
  })

  it('writes out the fractions of a text beyond the marks there are', () => {
    const content = Array.from({ length: MAX_STACKS + 1 }, (_, i) => `${i}\\S+${i}^-${i};`).join(' ')
    const [t] = texts(parseDxf(dxf({ entities: [0, 'MTEXT', 8, '0', 10, 0, 20, 0, 40, 2, 1, content] })).entities)
    expect(t.stacks?.length).toBe(MAX_STACKS)
    expect(t.stacks?.[MAX_STACKS - 1]).toEqual({ upper: `+${MAX_STACKS - 1}`, lower: `-${MAX_STACKS - 1}`, separator: '^' })
    expect(t.text.endsWith(` ${MAX_STACKS}+${MAX_STACKS}/-${MAX_STACKS}`)).toBe(true)
  })

  it.each([
    // [72, 73, expected alignment, position, fit width]
    [0, 0, ['left', 'alphabetic'], { x: 1, y: 1 }, undefined],
    [1, 0, ['center', 'alphabetic'], { x: 5, y: 1 }, undefined],
    [2, 3, ['right', 'top'], { x: 5, y: 1 }, undefined],
    [4, 0, ['center', 'textMiddle'], { x: 5, y: 1 }, undefined],
    [5, 0, ['left', 'alphabetic'], { x: 1, y: 1 }, 4],
  ])('TEXT justification %s/%s', (h, v, align, position, fitWidth) => {
    const [t] = texts(parseDxf(dxf({ entities: [0, 'TEXT', 8, '0', 10, 1, 20, 1, 11, 5, 21, 1, 40, 2, 72, h, 73, v, 1, 'abc'] })).entities)
    expect([t.horizontalAlign, t.verticalAlign]).toEqual(align)
    expect(t.position).toEqual(position)
    expect(t.fitWidth).toBe(fitWidth)
    expect(t.style).toBe('Standard')
  })

  it('counts a text in the bounds by the box of its letters, and skips empty texts', () => {
    const drawing = parseDxf(dxf({ entities: [0, 'TEXT', 8, '0', 10, 0, 20, 0, 40, 10, 1, 'abcd', 0, 'TEXT', 8, '0', 10, 500, 20, 500, 1, ''] }))
    expect(drawing.entities.length).toBe(1)
    // Capitals 10 high at a font size of 13.8, four letters of 0.58 of it, descenders 3 below the baseline.
    const { minX, minY, maxX, maxY } = drawing.bounds
    expect([minX, minY, maxX, maxY].map((v) => Math.round(v * 1000) / 1000)).toEqual([0, -3, 32.016, 10])
  })
})

describe('fills and hatches', () => {
  it('fills SOLID in the order 1, 2, 4, 3 and as a triangle when 3 and 4 coincide', () => {
    const drawing = parseDxf(dxf({
      entities: [
        0, 'SOLID', 8, '0', 10, 0, 20, 0, 11, 1, 21, 0, 12, 0, 22, 1, 13, 1, 23, 1,
        0, 'SOLID', 8, '0', 10, 0, 20, 0, 11, 1, 21, 0, 12, 0, 22, 1, 13, 0, 23, 1,
      ],
    }))
    expect(drawing.entities.map((p) => (p.type === 'fill' ? p.points : null))).toEqual([
      [{ x: 0, y: 0 }, { x: 1, y: 0 }, { x: 1, y: 1 }, { x: 0, y: 1 }],
      [{ x: 0, y: 0 }, { x: 1, y: 0 }, { x: 0, y: 1 }],
    ])
  })

  const square = [92, 2, 72, 0, 73, 1, 93, 4, 10, 0, 20, 0, 10, 10, 20, 0, 10, 10, 20, 10, 10, 0, 20, 10, 97, 0]
  const edges = [92, 1, 93, 2, 72, 1, 10, 0, 20, 0, 11, 10, 21, 0, 72, 2, 10, 5, 20, 0, 40, 5, 50, 0, 51, 180, 73, 1, 97, 1, 330, 'AB']

  it('turns a solid hatch into one fill per loop, edge paths included', () => {
    const drawing = parseDxf(dxf({ entities: [0, 'HATCH', 8, '0', 2, 'SOLID', 70, 1, 91, 2, ...square, ...edges, 75, 0, 76, 1, 98, 0] }))
    const fills = drawing.entities.filter((p) => p.type === 'fill')
    expect(fills.length).toBe(2)
    expect(fills[0].type === 'fill' && fills[0].points.length).toBe(4)
    const arc = fills[1].type === 'fill' ? fills[1].points : []
    expect(Math.max(...arc.map((q) => q.y))).toBeCloseTo(5)
  })

  it('reads a clockwise arc edge by its mirrored angles, so the loop stays continuous', () => {
    // A sector from the centre to 120 degrees, clockwise round to 30 degrees and back: the file
    // stores the clockwise arc's angles as 240 and 330.
    const c = Math.cos(Math.PI / 6)
    const sector = [92, 1, 93, 3, 72, 1, 10, 0, 20, 0, 11, -0.5, 21, c, 72, 2, 10, 0, 20, 0, 40, 1, 50, 240, 51, 330, 73, 0, 72, 1, 10, c, 20, 0.5, 11, 0, 21, 0, 97, 0]
    const [fill] = parseDxf(dxf({ entities: [0, 'HATCH', 8, '0', 2, 'SOLID', 70, 1, 91, 1, ...sector, 75, 0, 76, 1, 98, 0] })).entities
    const points = fill.type === 'fill' ? fill.points : []
    const gaps = points.slice(1).map((p, i) => Math.hypot(p.x - points[i].x, p.y - points[i].y))
    expect(Math.max(...gaps)).toBeLessThan(1.01)
    expect(Math.min(...points.map((p) => p.y))).toBeGreaterThanOrEqual(-1e-9)
    expect(Math.max(...points.map((p) => Math.hypot(p.x, p.y)))).toBeCloseTo(1)
  })

  it('keeps pattern families with their spacing for a pattern hatch', () => {
    const drawing = parseDxf(dxf({
      entities: [0, 'HATCH', 8, '0', 2, 'ANSI31', 70, 0, 91, 1, ...square, 75, 0, 76, 1, 52, 0, 41, 1, 77, 0, 78, 1, 53, 45, 43, 0, 44, 0, 45, -2.245, 46, 2.245, 79, 0, 98, 0],
    }))
    const [hatch] = drawing.entities
    expect(hatch.type).toBe('hatch')
    if (hatch.type !== 'hatch') return
    expect(hatch.loops).toHaveLength(1)
    expect(hatch.lines[0].angle).toBeCloseTo(Math.PI / 4)
    expect(hatch.lines[0].spacing).toBeCloseTo(2.245 * Math.SQRT2)
  })
})

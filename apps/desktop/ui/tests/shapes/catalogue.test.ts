import { describe, expect, it } from 'vitest'
import { SHAPE_CATEGORIES, SHAPE_PRESETS, isLineLike, shapeLabel } from '../../src/shapes'

describe('shape catalogue', () => {
  it('lists 162 presets in nine categories in gallery order, the last holding only the free path', () => {
    expect(SHAPE_CATEGORIES.map((c) => [c.title, c.presets.length])).toEqual([
      ['线条', 11], ['矩形', 9], ['基本形状', 40], ['箭头总汇', 25], ['公式形状', 6],
      ['流程图', 30], ['星与旗帜', 20], ['标注', 20], ['自定义', 1],
    ])
    expect(SHAPE_PRESETS).toHaveLength(162)
    expect(new Set(SHAPE_PRESETS.map((p) => p.name)).size).toBe(162)
    expect(SHAPE_CATEGORIES.at(-1)?.presets).toEqual([{ name: 'customPath', label: '自定义路径' }])
    expect(SHAPE_PRESETS[0]).toEqual({ name: 'line', label: '直线' })
  })

  it.each([
    ['roundRect', '圆角矩形'], ['uturnArrow', 'U形箭头'], ['flowOfflineStorage', '脱机存储'],
    ['calloutNoBorder', '无框标注'], ['rtTriangle', '形状'], ['', '形状'], ['toString', '形状'],
  ])('labels %s as %s', (name, label) => {
    expect(shapeLabel(name)).toBe(label)
  })

  it('marks lines, arcs, braces, brackets and line callouts as open strokes', () => {
    const lineLike = SHAPE_PRESETS.filter((p) => isLineLike(p.name)).map((p) => p.name)
    expect(lineLike).toEqual([
      'line', 'lineArrowEnd', 'lineArrowBoth', 'lineElbow', 'lineElbowArrow', 'lineCurve', 'lineCurveArrow',
      'lineBend', 'lineScribble', 'lineLoop', 'lineWave', 'arc', 'bracePair', 'leftBrace', 'rightBrace',
      'leftBracket', 'rightBracket', 'calloutLine', 'calloutLine2', 'calloutLine3',
    ])
    expect(isLineLike('rightBraceArrow')).toBe(false)
  })
})

import { describe, expect, it } from 'vitest'
import { SHAPE_PRESETS, isLineLike, shapeAdjustmentRange, shapeOutline } from '../../src/shapes'
import { parsePath, pathPoints, polygonCorners } from './svgPath'

const BOXES: Array<[number, number]> = [[100, 60], [30, 120], [32, 24], [240, 36]]

/** Points outside the box by more than `slack`, described for a failure message. */
function outside(points: Array<[number, number]>, w: number, h: number, slack: number, label: string): string[] {
  return points
    .filter(([x, y]) => x < -slack || y < -slack || x > w + slack || y > h + slack)
    .map(([x, y]) => `${label}: (${x}, ${y})`)
}

function endPoints(d: string): Array<[number, number]> {
  return parsePath(d).flatMap(({ command, values }) => {
    if (command === 'Z') return []
    return [[values.at(-2)!, values.at(-1)!] as [number, number]]
  })
}

describe('shape outlines', () => {
  it('every preset gives a parseable path whose corners stay in the box, with and without icon margins', () => {
    const strays: string[] = []
    for (const { name } of SHAPE_PRESETS) {
      const adjust = shapeAdjustmentRange(name)
      const adjustments = adjust ? [undefined, adjust.min, adjust.max] : [undefined]
      for (const [w, h] of BOXES) {
        for (const inset of [false, true]) {
          for (const stored of adjustments) {
            const d = shapeOutline(name, w, h, stored, false, inset)
            const label = `${name} ${w}x${h} inset=${inset} a=${stored}`
            // Arrow heads of open lines may reach a little past the box; filled shapes may not.
            strays.push(...outside(endPoints(d), w, h, isLineLike(name) ? 0.2 * Math.min(w, h) : 0.01, label))
          }
        }
      }
    }
    expect(strays).toEqual([])
  })

  it('degenerate boxes and names outside the catalogue still give valid paths', () => {
    for (const { name } of [...SHAPE_PRESETS, { name: 'rtTriangle' }, { name: '' }]) {
      for (const [w, h] of [[0, 0], [-5, 10], [Number.NaN, 4], [0.3, 1e6]]) {
        const d = shapeOutline(name, w, h, 0.3, true, true)
        expect(() => parsePath(d), `${name} ${w}x${h}`).not.toThrow()
      }
    }
    // "rtTriangle" is a stored name of the right triangle, not an unknown name.
    expect(shapeOutline('rtTriangle', 10, 8)).toBe(shapeOutline('rightTriangle', 10, 8))
    expect(shapeOutline('noSuchShape', 10, 8)).toBe('M 0 0 L 10 0 L 10 8 L 0 8 Z')
  })

  it('writes coordinates with at most two decimals', () => {
    expect(shapeOutline('rect', 10 / 3, 2 / 3)).toBe('M 0 0 L 3.33 0 L 3.33 0.67 L 0 0.67 Z')
    expect(shapeOutline('rect', 32, 24, undefined, false, true)).toBe('M 1.28 1.44 L 30.72 1.44 L 30.72 22.56 L 1.28 22.56 Z')
  })

  describe('stars', () => {
    it.each([
      ['star4', 8], ['star5', 10], ['star32', 64], ['seal16', 32], ['seal4', 8], ['irregularStar', 12], ['starBurst', 24],
    ])('%s has %i corners', (name, count) => {
      expect(polygonCorners(shapeOutline(name, 100, 80))).toHaveLength(count)
    })

    it('alternates the outer radius 0.48 with the inner ratio, starting at the top', () => {
      const corners = polygonCorners(shapeOutline('star5', 100, 100, 0.3))
      expect(corners[0]).toEqual([50, 2])
      corners.forEach(([x, y], i) => {
        expect(Math.hypot(x - 50, y - 50)).toBeCloseTo(i % 2 === 0 ? 48 : 30, 1)
      })
    })

    it('keeps the inner ratio within 0.05 and 0.46', () => {
      const innerRadius = (name: string, a: number) => {
        const [, [x, y]] = polygonCorners(shapeOutline(name, 100, 100, a))
        return Math.hypot(x - 50, y - 50)
      }
      expect(innerRadius('starBurst', 0)).toBeCloseTo(5, 1)
      expect(innerRadius('starBurst', 0.5)).toBeCloseTo(46, 1)
      expect(innerRadius('star8', 0.9)).toBeCloseTo(46, 1)
      expect(innerRadius('star8', 0)).toBeCloseTo(16, 1)
    })
  })

  describe('lines', () => {
    it('lineArrowEnd is a curved arrow unless it lies horizontally', () => {
      const curved = shapeOutline('lineArrowEnd', 100, 50)
      expect(curved.startsWith('M 0 50 Q 46 0 100 50 M ')).toBe(true)
      expect(parsePath(curved)).toHaveLength(5)
      expect(shapeOutline('lineArrowEnd', 100, 10, undefined, true)).toBe('M 0 5 L 100 5 M 96 3 L 100 5 L 96 7')
    })

    it('draws horizontal heads of min(0.1 w, 0.4 h) at the chosen ends', () => {
      expect(shapeOutline('line', 100, 10, undefined, true)).toBe('M 0 5 L 100 5')
      expect(shapeOutline('lineArrowBoth', 100, 50, undefined, true)).toBe('M 0 25 L 100 25 M 90 20 L 100 25 L 90 30 M 10 20 L 0 25 L 10 30')
      // The flag only straightens the straight presets.
      expect(shapeOutline('lineCurve', 100, 50, undefined, true)).toBe(shapeOutline('lineCurve', 100, 50))
    })

    it('puts open heads 0.16 min(w, h) long at 0.55 rad about the line', () => {
      const [, , head] = parsePath(shapeOutline('lineArrowBoth', 100, 100))
      const tip = [100, 100]
      const [x, y] = head.values
      expect(Math.hypot(x - tip[0], y - tip[1])).toBeCloseTo(16, 1)
      const angle = Math.atan2(tip[1] - y, tip[0] - x) - Math.PI / 4
      expect(Math.abs(angle)).toBeCloseTo(0.55, 1)
    })

    it('bends the elbow at the adjusted height and stops short for the arrow head', () => {
      expect(shapeOutline('lineElbow', 100, 50, 0.4)).toBe('M 0 50 L 0 20 L 100 20 L 100 0')
      expect(shapeOutline('lineElbowArrow', 100, 50, 0.4).startsWith('M 0 50 L 0 20 L 95 20 L 95 0 M ')).toBe(true)
    })
  })

  describe('block arrows', () => {
    it('draws the right arrow with shaft a × h and head 0.38 min(w, h)', () => {
      expect(polygonCorners(shapeOutline('rightArrow', 100, 50, 0.4))).toEqual([
        [0, 15], [81, 15], [81, 4], [100, 25], [81, 46], [81, 35], [0, 35],
      ])
      expect(shapeOutline('stripedRightArrow', 100, 50, 0.4)).toBe(shapeOutline('rightArrow', 100, 50, 0.4))
    })

    it('mirrors the left brace arrow and follows its adjustment; other brace arrows are boxes', () => {
      const corners = polygonCorners(shapeOutline('leftBraceArrow', 100, 50, 0.6))
      expect(corners).toEqual(polygonCorners(shapeOutline('rightArrow', 100, 50, 0.6)).map(([x, y]) => [100 - x, y]))
      expect(corners[0]).toEqual([100, 10])
      expect(shapeOutline('rightBraceArrow', 100, 50)).toBe('M 0 0 L 100 0 L 100 50 L 0 50 Z')
      expect(shapeOutline('leftRightBraceArrow', 100, 50)).toBe('M 0 0 L 100 0 L 100 50 L 0 50 Z')
    })

    it('measures vertical shafts across the width and ignores icon margins', () => {
      const corners = polygonCorners(shapeOutline('upArrow', 50, 100, 0.4, false, true))
      expect(corners).toEqual([[15, 100], [15, 19], [4, 19], [25, 0], [46, 19], [35, 19], [35, 100]])
      expect(shapeOutline('mathPlus', 50, 50, undefined, false, true)).toBe(shapeOutline('mathPlus', 50, 50))
    })

    it('draws quadArrow with 24 corners and the default thickness for unadjustable arrows', () => {
      expect(polygonCorners(shapeOutline('quadArrow', 100, 100))).toHaveLength(24)
      expect(polygonCorners(shapeOutline('chevron', 100, 50))).toEqual([[0, 0], [68, 0], [100, 25], [68, 50], [0, 50], [32, 25]])
    })
  })

  describe('rectangles and triangles', () => {
    it('clamps the corner radius of a rounded rectangle to half the shorter side', () => {
      expect(shapeOutline('roundRect', 100, 40, 0.9)).toBe(shapeOutline('roundRect', 100, 40, 0.5))
      expect(shapeOutline('roundRect', 100, 40).startsWith('M 8 0 L 92 0 Q 100 0 100 8')).toBe(true)
      expect(shapeOutline('roundOneRect', 100, 40, 0.25)).toBe('M 10 0 L 100 0 L 100 40 L 0 40 L 0 10 Q 0 0 10 0 Z')
    })

    it('places the triangle apex at a × w, so 0 puts it in the top left corner', () => {
      expect(polygonCorners(shapeOutline('triangle', 80, 40, 0))).toEqual([[0, 0], [80, 40], [0, 40]])
      expect(polygonCorners(shapeOutline('triangle', 80, 40))).toEqual([[40, 0], [80, 40], [0, 40]])
    })

    it('cuts corners by min(W, H) × a', () => {
      expect(polygonCorners(shapeOutline('snipRect', 100, 40, 0.25))).toEqual([
        [10, 0], [90, 0], [100, 10], [100, 30], [90, 40], [10, 40], [0, 30], [0, 10],
      ])
      expect(polygonCorners(shapeOutline('parallelogram', 100, 40, 0.2))).toEqual([[20, 0], [100, 0], [80, 40], [0, 40]])
    })
  })

  describe('callouts', () => {
    it('draws calloutLine as an open rounded box with a tail to the adjusted tip', () => {
      expect(isLineLike('calloutLine')).toBe(true)
      const d = shapeOutline('calloutLine', 100, 100, 0.5)
      expect(d).toBe(shapeOutline('calloutRect', 100, 100, 0.5))
      expect(d).toContain('L 54 72 L 50 100 L 47 72')
      expect(d).toContain('Q 100 0 100 3')
    })

    it('moves the tail of the oval and cloud callouts with the adjustment', () => {
      expect(shapeOutline('calloutOval', 100, 100, 0.6)).toContain('L 45 68 L 60 100 L 34 68')
      expect(shapeOutline('calloutCloud', 100, 100, 0.6)).toContain('L 60 100')
    })
  })

  it('draws the flowchart document bottom straight on the page and wavy as an icon', () => {
    expect(shapeOutline('flowDocument', 100, 50)).toBe('M 0 0 L 100 0 L 100 50 Q 75 50 50 50 Q 25 50 0 50 Z')
    expect(shapeOutline('flowDocument', 100, 50, undefined, false, true)).toContain('Q 75 49.4 50 45.5')
  })

  it('keeps absolute details of the box at their size', () => {
    const points = pathPoints(parsePath(shapeOutline('flowProcess', 200, 100)))
    expect(points.slice(0, 3)).toEqual([[1, 0], [199, 0], [200, 0]])
  })
})

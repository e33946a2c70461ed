// The live table view draws cell patterns and wave dividers with the page painter's own geometry:
// the painter's nodes are recorded and turned into SVG shapes, so both views show the same lines.
import { DEFAULT_PATTERN_COLOR, paintBackgroundPattern } from '../../../layout/backgroundPattern'
import { paintGridLine } from '../../../painter/gridLine'
import { RecordingScene } from '../../../painter/recordingScene'
import type { PaintNode } from '../../../painter/paintNodes'

/** One SVG element: its tag and attributes, ready for a template. */
export interface SvgShape {
  tag: 'polyline' | 'ellipse' | 'rect'
  attrs: Record<string, string | number>
}

const round2 = (v: number) => Math.round(v * 100) / 100

/** The SVG form of the painter's lines, dots and rectangles; other nodes are not used here. */
export function svgShapes(nodes: readonly PaintNode[]): SvgShape[] {
  const out: SvgShape[] = []
  for (const node of nodes) {
    if (node.tag === 'Line') {
      const points: string[] = []
      for (let i = 0; i + 1 < node.points.length; i += 2) points.push(`${round2(node.points[i])},${round2(node.points[i + 1])}`)
      out.push({
        tag: 'polyline',
        attrs: {
          points: points.join(' '),
          fill: 'none',
          stroke: node.stroke,
          'stroke-width': round2(node.strokeWidth),
          ...(node.dashPattern ? { 'stroke-dasharray': node.dashPattern.map(round2).join(' ') } : {}),
        },
      })
    } else if (node.tag === 'Ellipse') {
      out.push({
        tag: 'ellipse',
        attrs: { cx: round2(node.x + node.width / 2), cy: round2(node.y + node.height / 2), rx: round2(node.width / 2), ry: round2(node.height / 2), fill: node.fill ?? 'none' },
      })
    } else if (node.tag === 'Rect') {
      out.push({ tag: 'rect', attrs: { x: round2(node.x), y: round2(node.y), width: round2(node.width), height: round2(node.height), fill: node.fill ?? 'none' } })
    }
  }
  return out
}

/** A cell's background pattern in a box of w by h px, at k px per mm, in the cell's fill colour. */
export function cellPatternShapes(pattern: string, color: string | undefined, w: number, h: number, radius: number, k: number): SvgShape[] {
  const scene = new RecordingScene()
  paintBackgroundPattern(scene, { x: 0, y: 0, w, h }, pattern, color || DEFAULT_PATTERN_COLOR, radius, (mm) => mm * k)
  return svgShapes(scene.nodes)
}

/** A divider segment drawn by the painter (used for the styles CSS borders cannot draw, such as "wave"). */
export function dividerShapes(x0: number, y0: number, x1: number, y1: number, widthPx: number, color: string, style: string): SvgShape[] {
  const scene = new RecordingScene()
  paintGridLine(scene, x0, y0, x1, y1, widthPx, color, style)
  return svgShapes(scene.nodes)
}

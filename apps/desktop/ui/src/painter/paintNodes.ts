// What the page painter puts into a scene: the layout's scene primitives plus
// the few the painter needs beyond them (images, masked or gradient paths,
// rectangles with per-corner radii, groups holding any of these). Every node
// names its scene-graph type in `tag`, so the scene can build it as it is and
// a recording scene can check it in tests.

import type { SceneGroupOf, SceneLine, SceneNode, SceneRect } from '../layout/scene'
import type { ImageShadow } from '../images/effects'

/** A rectangle whose corners may each have their own radius: [top-left, top-right, bottom-right, bottom-left]. */
export interface PaintRect extends Omit<SceneRect, 'cornerRadius'> {
  cornerRadius?: number | [number, number, number, number]
}

/** A polyline, optionally dashed. */
export interface PaintLine extends SceneLine {
  dashPattern?: number[]
}

/** Marks a drawing preview on the page, so views can find it. */
export interface DrawingMarker {
  md5: string
  window: [number, number, number, number] | null
  style: string
}

export interface PaintImage {
  tag: 'Image'
  x: number
  y: number
  width: number
  height: number
  url: string
  shadow?: ImageShadow[]
  __rovelDrawing?: DrawingMarker
  __rovelImageMd5?: string
}

export interface GradientPaint {
  type: string
  rotation: number
  /** End points as fractions of the painted box; without them the scene's default direction applies. */
  from?: { x: number; y: number; type: 'percent' }
  to?: { x: number; y: number; type: 'percent' }
  stops: Array<{ offset: number; color: string }>
}

/** An SVG path; with `mask` it cuts the siblings painted after it in its group to its shape. */
export interface PaintPath {
  tag: 'Path'
  x?: number
  y?: number
  rotation?: number
  path: string
  fill?: string | GradientPaint
  stroke?: string
  strokeWidth?: number
  strokeJoin?: 'round' | 'miter' | 'bevel'
  windingRule?: 'evenodd' | 'nonzero'
  mask?: boolean
}

export type PaintGroup = SceneGroupOf<PaintNode>

export type PaintNode =
  | Exclude<SceneNode, SceneRect | SceneLine | { tag: 'Group' }>
  | PaintRect
  | PaintLine
  | PaintImage
  | PaintPath
  | PaintGroup

/** Anything the painter can add nodes to. */
export interface PaintTarget {
  add(node: PaintNode): void
}

/** The surface of one page: nodes are added in paint order, `clear` empties it before a repaint. */
export interface PageScene extends PaintTarget {
  clear(): void
}

/** A node list as a target (for the children of a group being built). */
export function childTarget(children: PaintNode[]): PaintTarget {
  return { add: (node) => void children.push(node) }
}

// Scene primitives, written as the input records of the canvas scene graph
// (each names its node type in `tag`), so that a scene group can take them
// as they are and a recording target can check them in tests.

export interface SceneRect {
  tag: 'Rect'
  x: number
  y: number
  width: number
  height: number
  fill?: string
  stroke?: string
  strokeWidth?: number
  strokeAlign?: 'inside' | 'outside' | 'center'
  cornerRadius?: number
  dashPattern?: number[]
  opacity?: number
}

export interface SceneText {
  tag: 'Text'
  x: number
  y: number
  width?: number
  height?: number
  text: string
  fontFamily: string
  fontSize: number
  fontWeight: number | string
  italic?: boolean
  fill: string
  textAlign?: 'left' | 'center' | 'right'
  verticalAlign?: 'top' | 'middle' | 'bottom'
  textWrap?: 'normal' | 'none' | 'break'
  lineHeight?: number
  letterSpacing?: number
  padding?: number | [number, number, number, number]
  textDecoration?: 'none' | 'under' | 'delete' | 'under-delete'
}

export interface SceneEllipse {
  tag: 'Ellipse'
  x: number
  y: number
  width: number
  height: number
  fill?: string
  stroke?: string
  strokeWidth?: number
}

/** A polyline through `points` (x0, y0, x1, y1, ...). */
export interface SceneLine {
  tag: 'Line'
  points: number[]
  stroke: string
  strokeWidth: number
}

export interface ScenePath {
  tag: 'Path'
  path: string
  fill?: string
  stroke?: string
  strokeWidth?: number
}

/** A clipping box: its children are cut to its (rounded) rectangle. */
export interface SceneBox {
  tag: 'Box'
  x: number
  y: number
  width: number
  height: number
  overflow: 'hide'
  cornerRadius?: number
  children: SceneNode[]
}

/** A transformed group of nodes; the page painter groups its own wider node set the same way. */
export interface SceneGroupOf<Child> {
  tag: 'Group'
  x?: number
  y?: number
  rotation?: number
  scaleX?: number
  scaleY?: number
  children: Child[]
}

export type SceneGroup = SceneGroupOf<SceneNode>

export type SceneNode = SceneRect | SceneText | SceneEllipse | SceneLine | ScenePath | SceneBox | SceneGroup

/** Anything primitives can be added to: a scene group, or a recorder. */
export interface SceneTarget {
  add(node: SceneNode): void
}

/** A target that keeps what it is given, for measuring and for tests. */
export class RecordingTarget implements SceneTarget {
  readonly nodes: SceneNode[] = []
  add(node: SceneNode): void {
    this.nodes.push(node)
  }
}

/** A node list as a target (used to fill a clipping box's children). */
export function listTarget(children: SceneNode[]): SceneTarget {
  return { add: (node) => void children.push(node) }
}

// The parsed drawing: flat 2D primitives in drawing units, with the layer and text-style tables the
// renderers need. Every primitive carries its layer name and its resolved ACI colour.

export interface Point {
  x: number
  y: number
}

export interface Box {
  minX: number
  minY: number
  maxX: number
  maxY: number
}

interface PrimitiveBase {
  layer: string
  color: number
}

export interface PolylinePrimitive extends PrimitiveBase {
  type: 'polyline'
  points: Point[]
  closed: boolean
  /** Dash and gap lengths in drawing units; absent for a solid line. */
  dash?: number[]
}

export interface FillPrimitive extends PrimitiveBase {
  type: 'fill'
  points: Point[]
  /** Filled with the colour scheme's background, hiding what lies under it (a wipeout). */
  background?: boolean
}

/** One family of parallel hatch pattern lines. */
export interface HatchLine {
  /** Radians. */
  angle: number
  spacing: number
  baseX: number
  baseY: number
}

export interface HatchPrimitive extends PrimitiveBase {
  type: 'hatch'
  loops: Point[][]
  lines: HatchLine[]
}

export interface PointPrimitive extends PrimitiveBase {
  type: 'point'
  position: Point
}

export type HorizontalAlign = 'left' | 'center' | 'right'
export type VerticalAlign = 'alphabetic' | 'bottom' | 'middle' | 'top'

export interface TextTolerance {
  upper: string
  lower: string
  separator: string
}

export interface TextPrimitive extends PrimitiveBase {
  type: 'text'
  position: Point
  height: number
  widthFactor: number
  /** Radians. */
  obliqueAngle: number
  horizontalAlign: HorizontalAlign
  verticalAlign: VerticalAlign
  fitWidth?: number
  /** Radians, counter-clockwise. */
  rotation: number
  style: string
  /** Lines separated by "\n". */
  text: string
  tolerance?: TextTolerance
}

export type Primitive = PolylinePrimitive | FillPrimitive | HatchPrimitive | PointPrimitive | TextPrimitive

export interface DrawingLayer {
  name: string
  color: number
  linetype: string
  dash?: number[]
}

export interface TextStyle {
  name: string
  fontFile: string
  bigFontFile: string
  widthFactor: number
  /** Radians. */
  obliqueAngle: number
}

export interface ParsedDrawing {
  entities: Primitive[]
  layers: DrawingLayer[]
  textStyles: TextStyle[]
  bounds: Box
  /** Problems met while reading that did not stop it (for example the primitive budget running out). */
  warnings: string[]
}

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
  /**
   * A construction line (XLINE) or ray: it has no end (a ray none beyond its origin), so the
   * renderers draw it across whatever the picture shows. Its points are its part inside the extent
   * of the rest of the drawing, which it does not widen.
   */
  unbounded?: ConstructionLineSpan
}

export interface ConstructionLineSpan {
  origin: Point
  direction: Point
  /** Starts at its origin. */
  ray: boolean
}

/**
 * A circle, a circular arc or an elliptic arc: the points (cx, cy) + u cos t + v sin t for t from
 * `start` over `sweep` radians, u = (ux, uy) and v = (vx, vy) its two conjugate half axes (a circle's
 * radii along x and y; a reference's matrix moves them as it moves any direction, so a circle in a
 * stretched reference is the ellipse it becomes). Its points are made only when it is drawn.
 */
export interface ArcPrimitive extends PrimitiveBase {
  type: 'arc'
  cx: number
  cy: number
  ux: number
  uy: number
  vx: number
  vy: number
  start: number
  sweep: number
  /** A full turn: drawn closed, its end point (the start again) not repeated. */
  closed: boolean
  /** The segments the arc rule gives it (5 degree steps, finer for a large radius, 8 to 256). */
  segments: number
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
/** 'middle' centres the capitals, 'textMiddle' the letters with their descenders (a TEXT's "Middle"). */
export type VerticalAlign = 'alphabetic' | 'bottom' | 'middle' | 'textMiddle' | 'top'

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
  /** The length between a fitted or aligned text's two points: its first line spans it. */
  fitWidth?: number
  /** An aligned text: its height follows its fitted length, keeping its proportions. */
  keepsProportions?: boolean
  /** A multiline text's width: its paragraphs break into lines no wider. */
  wrapWidth?: number
  /** A multiline text's line spacing factor (1 when absent). */
  lineSpacing?: number
  /** Drawn backwards (mirrored along its line) or upside down (mirrored across its baseline). */
  mirrorX?: boolean
  mirrorY?: boolean
  /** Radians, counter-clockwise. */
  rotation: number
  style: string
  /** Lines separated by "\n"; a stacked fraction stands in them as its mark (see `stackMark`). */
  text: string
  /** The stacked fractions (a tolerance's upper and lower deviations), in the order they stand. */
  stacks?: TextTolerance[]
}

export type Primitive = PolylinePrimitive | ArcPrimitive | FillPrimitive | HatchPrimitive | PointPrimitive | TextPrimitive

export interface DrawingLayer {
  name: string
  color: number
  linetype: string
  dash?: number[]
  /** Not shown in the drawing: turned off (a negative colour) or frozen (bit 1 of its flags). */
  hidden?: 'off' | 'frozen'
}

export interface TextStyle {
  name: string
  fontFile: string
  bigFontFile: string
  widthFactor: number
  /** Radians. */
  obliqueAngle: number
  /** Texts of the style run backwards (2) or stand upside down (4). */
  generation?: number
}

export interface ParsedDrawing {
  entities: Primitive[]
  layers: DrawingLayer[]
  textStyles: TextStyle[]
  bounds: Box
  /** Problems met while reading that did not stop it (for example the primitive budget running out). */
  warnings: string[]
  /** The entity kinds met and not drawn (3DSOLID, PDFUNDERLAY without a clip boundary, ...). */
  leftOut?: string[]
}

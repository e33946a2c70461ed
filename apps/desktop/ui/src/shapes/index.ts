export { SHAPE_CATEGORIES, SHAPE_PRESETS, shapeLabel, isLineLike, type ShapeCategory, type ShapePreset } from './catalogue'
export {
  shapeAdjustmentSpec, effectiveAdjustment, adjustmentHandle, adjustmentFromHandle,
  type AdjustmentKind, type AdjustmentSpec, type HandlePoint,
} from './adjustment'
export { shapeOutline } from './outline'
export { gradientForCanvas, type CanvasGradient, type ShapeGradientInput } from './gradient'

export { SHAPE_CATEGORIES, SHAPE_PRESETS, shapeLabel, isLineLike, type ShapeCategory, type ShapePreset } from './catalogue'
export {
  shapeAdjustmentRange, effectiveAdjustment, adjustmentHandle, adjustmentFromHandle,
  type AdjustmentKind, type AdjustmentRange, type HandlePoint,
} from './adjustment'
export { shapeOutline } from './outline'
export { gradientForCanvas, type CanvasGradient, type ShapeGradientInput } from './gradient'

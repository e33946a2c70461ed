// What the shape panel shows and the keys it writes.
import type { BlockRecord, ShapeGradient, ShapePath } from '../model/types'
import { isLineLike } from '../shapes'
import { movePathNode, pathRings, withPathRing } from '../shapes/freePath'
import type { SelectedPathNode } from '../canvas/shapes/selectedPathNode'
import { shapeAdjustmentRange, effectiveAdjustment } from '../shapes/adjustment'
import { clamp, roundTo } from '../model/coerce'
import { numberOf, type RangeRule } from './fieldEntry'

export const DEFAULT_SHAPE_FILL = '#e8f0ff'
export const DEFAULT_SHAPE_STROKE = '#3370ff'
export const DEFAULT_STROKE_WIDTH = 0.35

export const STROKE_WIDTH_RULE: RangeRule = { min: 0, max: 3, digits: 2, empty: 0 }
export const ANGLE_RULE: RangeRule = { min: 0, max: 360, digits: 0, empty: 0 }

export type FillMode = 'solid' | 'linear' | 'radial'

const pathOf = (block: BlockRecord): ShapePath | null => (block.shapePath && typeof block.shapePath === 'object' ? block.shapePath : null)

/** A custom path counts as closed with a contour of 2 nodes or more, or a closed single path of 3 or more. */
export function isClosedPath(path: ShapePath | null): boolean {
  if (!path) return false
  if (Array.isArray(path.contours) && path.contours.length > 0) return path.contours.some((c) => Array.isArray(c) && c.length >= 2)
  return path.closed !== false && Array.isArray(path.nodes) && path.nodes.length >= 3
}

export function isFillable(block: BlockRecord): boolean {
  const name = typeof block.shape === 'string' ? block.shape : ''
  if (isLineLike(name)) return false
  if (name === 'customPath') return isClosedPath(pathOf(block))
  return true
}

/** A custom path of one ring, which the "闭合" switch opens and closes. */
export function hasClosedSwitch(block: BlockRecord): boolean {
  const path = pathOf(block)
  return block.shape === 'customPath' && !!path && !(Array.isArray(path.contours) && path.contours.length > 0)
}

export function closedPatch(block: BlockRecord, closed: boolean): Partial<BlockRecord> {
  const path = pathOf(block) ?? { nodes: [] }
  return { shapePath: { ...path, closed } }
}

export const fillModeOf = (block: BlockRecord): FillMode => block.shapeGradient?.type ?? 'solid'

export function fillModePatch(block: BlockRecord, mode: FillMode): Partial<BlockRecord> {
  if (mode === 'solid') return { shapeGradient: null }
  const old = block.shapeGradient
  if (old) return { shapeGradient: { ...old, type: mode } }
  const gradient: ShapeGradient = {
    type: mode,
    angle: 0,
    stops: [
      { offset: 0, color: block.shapeFill || DEFAULT_SHAPE_FILL },
      { offset: 1, color: DEFAULT_SHAPE_STROKE },
    ],
  }
  return { shapeGradient: gradient }
}

/** A gradient stop recoloured; a cleared colour gives white. */
export function stopPatch(block: BlockRecord, index: 0 | 1, colour: string): Partial<BlockRecord> {
  const old = block.shapeGradient
  if (!old) return {}
  const stops = [0, 1].map((i) => ({ offset: old.stops?.[i]?.offset ?? i, color: old.stops?.[i]?.color ?? (i === 0 ? DEFAULT_SHAPE_FILL : DEFAULT_SHAPE_STROKE) }))
  stops[index] = { ...stops[index], color: colour || '#ffffff' }
  return { shapeGradient: { ...old, stops } }
}

export const stopColour = (block: BlockRecord, index: 0 | 1): string =>
  block.shapeGradient?.stops?.[index]?.color ?? (index === 0 ? DEFAULT_SHAPE_FILL : DEFAULT_SHAPE_STROKE)

/** An absent stroke is the default blue; only an empty text means no outline. */
export const strokeOf = (block: BlockRecord): string => (typeof block.shapeStroke === 'string' ? block.shapeStroke : DEFAULT_SHAPE_STROKE)

export const strokeWidthOf = (block: BlockRecord): number =>
  typeof block.shapeStrokeWidth === 'number' && Number.isFinite(block.shapeStrokeWidth) ? block.shapeStrokeWidth : DEFAULT_STROKE_WIDTH

/** The preset's adjustment slider: its range and the value it shows, or null without one. */
export function adjustmentSlider(block: BlockRecord): { label: string; min: number; max: number; value: number } | null {
  const name = typeof block.shape === 'string' ? block.shape : ''
  const range = shapeAdjustmentRange(name)
  if (!range) return null
  return { label: range.label, min: range.min, max: range.max, value: effectiveAdjustment(name, block.shapeAdjustment) }
}

/** A slider value kept in the preset's range. */
export function adjustmentEntry(block: BlockRecord, value: unknown): number | null {
  const slider = adjustmentSlider(block)
  if (!slider || typeof value !== 'number' || !Number.isFinite(value)) return null
  return roundTo(clamp(value, slider.min, slider.max), 2)
}

/** The picked node of this block's custom path, in mm from the block's corner; null when none is picked. */
export function pickedNodePosition(block: BlockRecord, picked: SelectedPathNode | null): { x: number; y: number } | null {
  if (!picked || picked.blockId !== block.id || block.shape !== 'customPath') return null
  const node = pathRings(pathOf(block)).rings[picked.ring]?.[picked.index]
  if (!node) return null
  return { x: roundTo(node.x * block.w, 1), y: roundTo(node.y * block.h, 1) }
}

/** Moves the picked node to a typed coordinate, kept inside the block; null when nothing is picked or typed. */
export function nodeMovePatch(block: BlockRecord, picked: SelectedPathNode | null, axis: 'x' | 'y', entry: unknown): Partial<BlockRecord> | null {
  const value = numberOf(entry)
  if (value === null || !pickedNodePosition(block, picked)) return null
  const path = pathOf(block)!
  const nodes = pathRings(path).rings[picked!.ring]
  const node = nodes[picked!.index]
  const fraction = clamp(value / Math.max(0.4, axis === 'x' ? block.w : block.h), 0, 1)
  const moved = movePathNode(nodes, picked!.index, axis === 'x' ? fraction : node.x, axis === 'y' ? fraction : node.y)
  return { shapePath: withPathRing(path, picked!.ring, moved) }
}

// Geometry and look of the block frame: position, rotation and flips, background and border.
import type { BlockRecord } from '../../model/types'
import { isCssColor } from '../../richtext'
import { pxPerMm } from '../canvasUnits'
import { rotationOf } from '../interaction/flowEntries'

export interface FrameBox {
  x: number
  y: number
  w: number
  h: number
}

const cosOf = (deg: unknown) => Math.cos(((typeof deg === 'number' && Number.isFinite(deg) ? deg : 0) * Math.PI) / 180)

/** A colour from the model, only when it reads as a CSS colour (it goes into an inline style). */
export function safeColour(value: unknown, fallback = ''): string {
  return typeof value === 'string' && isCssColor(value.trim()) ? value.trim() : fallback
}

/** The transform that turns and mirrors a block about its top-left corner, or ''. */
export function frameTransform(b: BlockRecord): string {
  const parts: string[] = []
  const rotation = rotationOf(b)
  if (rotation !== 0) parts.push(`rotate(${rotation}deg)`)
  const fx = cosOf(b.flipX)
  const fy = cosOf(b.flipY)
  if (Math.abs(fx - 1) > 0.0005 || Math.abs(fy - 1) > 0.0005) {
    parts.push(`translate(${((1 - fx) * 50).toFixed(3)}%, ${((1 - fy) * 50).toFixed(3)}%)`, `scale(${fx.toFixed(4)}, ${fy.toFixed(4)})`)
  }
  return parts.join(' ')
}

export function frameStyle(b: BlockRecord, box: FrameBox, scale: number): Record<string, string> {
  const k = pxPerMm(scale)
  const style: Record<string, string> = {
    left: `${box.x * k}px`,
    top: `${box.y * k}px`,
    width: `${box.w * k}px`,
    height: `${box.h * k}px`,
    transformOrigin: '0 0',
  }
  const transform = frameTransform(b)
  if (transform) style.transform = transform
  const bg = safeColour(b.bgColor)
  if (bg) style.background = bg
  if (b.kind !== 'table' && typeof b.borderWidth === 'number' && b.borderWidth > 0) {
    style.border = `${b.borderWidth * k}px solid ${safeColour(b.borderColor, '#333')}`
  }
  if (typeof b.borderRadius === 'number' && b.borderRadius > 0) style.borderRadius = `${b.borderRadius * k}px`
  return style
}

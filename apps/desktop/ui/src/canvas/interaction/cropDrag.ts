// Dragging the handles of an image's crop on the canvas. The crop lives in picture fractions; the
// block keeps the kept part where it is on the page, also when the block is rotated or mirrored.
import type { BlockRecord } from '../../model/types'
import { roundTo } from '../../model/coerce'
import type { ImageCrop } from '../../images/crop'

export type CropHandle = 'nw' | 'n' | 'ne' | 'e' | 'se' | 's' | 'sw' | 'w'
export const CROP_HANDLES: readonly CropHandle[] = ['nw', 'n', 'ne', 'e', 'se', 's', 'sw', 'w']

/** Crops are never narrower or lower than this fraction of the picture. */
export const MIN_CROP_SPAN = 0.03

const RAD = Math.PI / 180
const clamp01 = (v: number) => Math.min(1, Math.max(0, v))

/** A block's crop at the press and its box (model mm), rotation and mirroring. */
export interface CropStart {
  crop: ImageCrop
  x: number
  y: number
  w: number
  h: number
  rotation: number
  mirrorX: boolean
  mirrorY: boolean
}

/** Mirrored along an axis when its flip angle turns the picture past 90°. */
export const mirroredBy = (flip: unknown): boolean => typeof flip === 'number' && Math.cos(flip * RAD) < 0

/** The stored crop (or the whole picture) with the block's box at the press. */
export function cropStartOf(b: BlockRecord): CropStart {
  const raw = b.image?.crop
  const crop: ImageCrop = Array.isArray(raw) && raw.length === 4 && raw.every(Number.isFinite) ? [raw[0], raw[1], raw[2], raw[3]] : [0, 0, 1, 1]
  return {
    crop,
    x: b.x ?? 0,
    y: b.y ?? 0,
    w: b.w,
    h: b.h,
    rotation: typeof b.rotation === 'number' && Number.isFinite(b.rotation) ? b.rotation : 0,
    mirrorX: mirroredBy(b.flipX),
    mirrorY: mirroredBy(b.flipY),
  }
}

/** The full picture's size in mm at the block's scale (crop spans at least 0.01). */
export function fullSize(s: Pick<CropStart, 'crop' | 'w' | 'h'>): { w: number; h: number } {
  const [l, t, r, b] = s.crop
  return { w: s.w / Math.max(0.01, r - l), h: s.h / Math.max(0.01, b - t) }
}

/** The picture edge a handle shown on the block moves: mirrored blocks show the picture reversed. */
export function handleInPicture(handle: CropHandle, mirrorX: boolean, mirrorY: boolean): CropHandle {
  let h: string = handle
  if (mirrorX) h = h.replace(/[we]/, (c) => (c === 'w' ? 'e' : 'w'))
  if (mirrorY) h = h.replace(/[ns]/, (c) => (c === 'n' ? 's' : 'n'))
  return h as CropHandle
}

export type CropPatch = Pick<BlockRecord, 'x' | 'y' | 'w' | 'h'> & { crop: ImageCrop | null }

/**
 * The block's box and crop after a handle (as shown on the block) was dragged by (dx, dy) mm on the
 * page; null when the result would be thinner than the smallest crop.
 */
export function cropDrag(s: CropStart, shown: CropHandle, dx: number, dy: number): CropPatch | null {
  const a = (-s.rotation) * RAD
  let kx = dx * Math.cos(a) - dy * Math.sin(a)
  let ky = dx * Math.sin(a) + dy * Math.cos(a)
  if (s.mirrorX) kx = -kx
  if (s.mirrorY) ky = -ky
  const full = fullSize(s)
  const fx = kx / full.w
  const fy = ky / full.h
  const handle = handleInPicture(shown, s.mirrorX, s.mirrorY)
  const [l0, t0, r0, b0] = s.crop
  let [left, top, right, bottom] = s.crop
  if (handle.includes('w')) left = Math.min(clamp01(l0 + fx), r0 - MIN_CROP_SPAN)
  if (handle.includes('e')) right = Math.max(clamp01(r0 + fx), left + MIN_CROP_SPAN)
  if (handle.includes('n')) top = Math.min(clamp01(t0 + fy), b0 - MIN_CROP_SPAN)
  if (handle.includes('s')) bottom = Math.max(clamp01(b0 + fy), top + MIN_CROP_SPAN)
  ;[left, top, right, bottom] = [left, top, right, bottom].map(clamp01)
  if (right - left < MIN_CROP_SPAN - 1e-9 || bottom - top < MIN_CROP_SPAN - 1e-9) return null
  // How far the block's own left and top edges move (in its unturned frame): a mirrored block
  // shows the picture's right edge on its left.
  const sx = s.mirrorX ? -(right - r0) * full.w : (left - l0) * full.w
  const sy = s.mirrorY ? -(bottom - b0) * full.h : (top - t0) * full.h
  const cos = Math.cos(s.rotation * RAD)
  const sin = Math.sin(s.rotation * RAD)
  const whole = left <= 0.0005 && top <= 0.0005 && right >= 0.9995 && bottom >= 0.9995
  return {
    x: roundTo(Math.max(0, s.x + cos * sx - sin * sy), 1),
    y: roundTo(Math.max(0, s.y + sin * sx + cos * sy), 1),
    w: roundTo(Math.max(1, (right - left) * full.w), 1),
    h: roundTo(Math.max(1, (bottom - top) * full.h), 1),
    crop: whole ? null : ([left, top, right, bottom].map((v) => roundTo(v, 4)) as ImageCrop),
  }
}

/** Where the full picture lies in the block's unturned frame (mm): shown behind the crop. */
export function fullPictureBox(s: Pick<CropStart, 'crop' | 'w' | 'h' | 'mirrorX' | 'mirrorY'>): { x: number; y: number; w: number; h: number } {
  const full = fullSize(s)
  const [l, t, r, b] = s.crop
  return {
    x: s.mirrorX ? -(1 - r) * full.w : -l * full.w,
    y: s.mirrorY ? -(1 - b) * full.h : -t * full.h,
    w: full.w,
    h: full.h,
  }
}

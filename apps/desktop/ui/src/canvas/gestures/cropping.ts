// Cropping an image by the handles around its crop: the kept part follows the handle as a live
// preview and is applied once, on release.
import { cropDrag, type CropHandle, type CropPatch, type CropStart } from '../interaction/cropDrag'
import type { MmPoint } from '../interaction/flowEntries'
import type { GestureState } from './router'

export interface CroppingOut {
  /** The crop to show (null: the stored one). */
  live(patch: CropPatch | null): void
  done(patch: CropPatch): void
}

export function cropping(start: CropStart, handle: CropHandle, p0: MmPoint, toMm: (e: { clientX: number; clientY: number }) => MmPoint, out: CroppingOut): GestureState {
  let last: CropPatch | null = null
  const release = () => {
    const done = last
    last = null
    out.live(null)
    if (done) out.done(done)
  }
  return {
    move(e) {
      const p = toMm(e)
      const next = cropDrag(start, handle, p.x - p0.x, p.y - p0.y)
      if (!next) return
      last = next
      out.live(next)
    },
    up: release,
    cancel: release,
  }
}

import type { BlockRecord } from '../../model/types'
import { change, selectedIdsOf, type EditorCore } from '../selection/editorCore'
import { findBlock } from './blockTree'
import { laidOutBoxes } from './laidOut'
import { effectiveSize, round1 } from './sectionGeometry'

const RAD = Math.PI / 180

export interface Box {
  x: number
  y: number
  w: number
  h: number
  rotation: number
}

export interface Point {
  x: number
  y: number
}

/** Visual centre of a box rotated clockwise about its top-left corner. */
export function rotatedCentre(box: Box): Point {
  const a = box.rotation * RAD
  return {
    x: box.x + (box.w / 2) * Math.cos(a) - (box.h / 2) * Math.sin(a),
    y: box.y + (box.w / 2) * Math.sin(a) + (box.h / 2) * Math.cos(a),
  }
}

function rotatedCorners(box: Box): Point[] {
  const a = box.rotation * RAD
  const turn = (dx: number, dy: number) => ({ x: box.x + dx * Math.cos(a) - dy * Math.sin(a), y: box.y + dx * Math.sin(a) + dy * Math.cos(a) })
  return [turn(0, 0), turn(box.w, 0), turn(box.w, box.h), turn(0, box.h)]
}

/** Centre of the union of the boxes' rotated bounding boxes. */
export function groupPivot(boxes: Box[]): Point {
  const corners = boxes.flatMap(rotatedCorners)
  const xs = corners.map((c) => c.x)
  const ys = corners.map((c) => c.y)
  return { x: (Math.min(...xs) + Math.max(...xs)) / 2, y: (Math.min(...ys) + Math.max(...ys)) / 2 }
}

export function turnAbout(point: Point, pivot: Point, degrees: number): Point {
  const a = degrees * RAD
  const dx = point.x - pivot.x
  const dy = point.y - pivot.y
  return { x: pivot.x + dx * Math.cos(a) - dy * Math.sin(a), y: pivot.y + dx * Math.sin(a) + dy * Math.cos(a) }
}

export const normaliseAngle = (degrees: number): number => ((degrees % 360) + 360) % 360

/** The box turned by d about the pivot: its centre moves with the turn and its rotation grows by d. */
export function rotateBox(box: Box, pivot: Point, d: number): Box {
  const centre = turnAbout(rotatedCentre(box), pivot, d)
  const rotation = normaliseAngle(box.rotation + d)
  const a = rotation * RAD
  return {
    x: centre.x - ((box.w / 2) * Math.cos(a) - (box.h / 2) * Math.sin(a)),
    y: centre.y - ((box.w / 2) * Math.sin(a) + (box.h / 2) * Math.cos(a)),
    w: box.w,
    h: box.h,
    rotation,
  }
}

interface Start {
  block: BlockRecord
  box: Box
}

export interface RotationMembers {
  setRotation(angle: number): void
}

/** Interactive rotation and flipping, reported by the canvas. */
export interface RotationGestures {
  rotateStart(): void
  rotate(angle: number): void
  rotateEnd(): void
  flipStart(): void
  flip(axis: 'x' | 'y', value: number): void
}

export function createRotation(core: EditorCore): { members: RotationMembers; gestures: RotationGestures } {
  /** The selected blocks with their boxes (laid-out positions where pagination placed them), primary first. */
  const selectedBoxes = (): Start[] => {
    const doc = core.doc.value
    if (!doc) return []
    const starts: Start[] = []
    const laid = new Map<number, ReturnType<typeof laidOutBoxes>>()
    for (const id of selectedIdsOf(core)) {
      const found = findBlock(doc, id)
      if (!found || found.block.kind === 'group') continue
      if (!laid.has(found.section)) laid.set(found.section, laidOutBoxes(core.pages.value, found.section))
      const box = laid.get(found.section)!.get(id)
      const rotation = typeof found.block.rotation === 'number' ? found.block.rotation : 0
      const size = box ?? { x: found.block.x, y: found.block.y, ...effectiveSize(found.block) }
      starts.push({ block: found.block, box: { x: size.x, y: size.y, w: size.w, h: size.h, rotation } })
    }
    return starts
  }

  const turn = (starts: Start[], d: number) => {
    const pivot = groupPivot(starts.map((s) => s.box))
    for (const s of starts) {
      const turned = rotateBox(s.box, pivot, d)
      s.block.x = round1(turned.x)
      s.block.y = round1(turned.y)
      s.block.rotation = turned.rotation
    }
  }

  let rotating: Start[] | null = null

  return {
    members: {
      setRotation(angle) {
        const starts = selectedBoxes()
        if (starts.length === 0 || !Number.isFinite(angle)) return
        const d = angle - starts[0].box.rotation
        if (d === 0) return
        change(core, () => turn(starts, d))
      },
    },
    gestures: {
      rotateStart() {
        rotating = selectedBoxes()
        if (rotating.length > 0) core.history.record()
      },
      rotate(angle) {
        if (!rotating || rotating.length === 0 || !Number.isFinite(angle)) return
        turn(rotating, angle - rotating[0].box.rotation)
        core.dirty.value = true
      },
      rotateEnd() {
        rotating = null
      },
      flipStart() {
        if (selectedBoxes().length > 0) core.history.record()
      },
      flip(axis, value) {
        const key = axis === 'x' ? 'flipX' : 'flipY'
        const stored = Math.abs(value) < 0.05 ? 0 : round1(value)
        let changed = false
        for (const s of selectedBoxes()) {
          if ((s.block[key] ?? 0) === stored) continue
          s.block[key] = stored
          changed = true
        }
        if (changed) core.dirty.value = true
      },
    },
  }
}

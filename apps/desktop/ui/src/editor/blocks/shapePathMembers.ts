// Combining selected shapes into one free path: union, intersection, difference (the lowest
// shape minus the ones above it) or exclusive-or, replacing them by one editable shape.
import { computed, type ComputedRef } from 'vue'
import type { BlockRecord } from '../../model/types'
import { createBlock } from '../../model/createBlock'
import { isLineLike } from '../../shapes'
import { isValidFreePath } from '../../shapes/freePath'
import { emptyMergeMessage, mergeShapes, type ShapePathOperation } from '../../shapes/shapeUnion'
import { notify } from '../notify'
import { change, selectedIdsOf, type EditorCore } from '../selection/editorCore'
import { selectBlocks } from '../selection/selectBlocks'
import { findBlock } from './blockTree'
import { round1 } from './sectionGeometry'

export interface ShapePathMembers {
  /** Two or more shapes with an area are selected, in one section and one area. */
  readonly canMergeShapes: ComputedRef<boolean>
  /** Replaces the selected shapes by their combination; false (with a warning) when none results. */
  mergeSelectedShapes(operation: ShapePathOperation): boolean
}

const areaOf = (b: BlockRecord) => (b.headerFooterArea === 'header' || b.headerFooterArea === 'footer' ? b.headerFooterArea : 'body')

/** A shape that encloses an area: not a line-like preset, and a free path only with a drawable path. */
function mergeable(b: BlockRecord): boolean {
  if (b.kind !== 'shape') return false
  const preset = b.shape || 'rect'
  if (preset === 'customPath') return isValidFreePath(b.shapePath)
  return !isLineLike(preset)
}

/** The selected shapes in document order, or null when the selection does not qualify. */
function mergeCandidates(core: EditorCore): { section: number; found: { block: BlockRecord; index: number }[] } | null {
  const doc = core.doc.value
  const ids = selectedIdsOf(core)
  if (!doc || ids.length < 2) return null
  const found = ids.map((id) => findBlock(doc, id))
  if (found.some((f) => f === null)) return null
  const all = found as NonNullable<(typeof found)[number]>[]
  const section = all[0].section
  const area = areaOf(all[0].block)
  if (!all.every((f) => f.section === section && areaOf(f.block) === area && mergeable(f.block))) return null
  return { section, found: all.map((f) => ({ block: f.block, index: f.index })).sort((a, b) => a.index - b.index) }
}

export function createShapePathMembers(core: EditorCore): ShapePathMembers {
  return {
    canMergeShapes: computed(() => mergeCandidates(core) !== null),
    mergeSelectedShapes(operation) {
      const candidates = mergeCandidates(core)
      const doc = core.doc.value
      if (!candidates || !doc) return false
      const blocks = candidates.found.map((f) => f.block)
      const result = mergeShapes(blocks, operation)
      if (!result) {
        notify('warning', emptyMergeMessage(operation))
        return false
      }
      const first = blocks[0]
      const strokeWidth = typeof first.shapeStrokeWidth === 'number' && first.shapeStrokeWidth > 0 ? first.shapeStrokeWidth : 0.35
      const merged = createBlock('shape', {
        shape: 'customPath',
        shapePath: { closed: true, nodes: [], contours: result.contours },
        shapeFill: first.shapeFill,
        shapeStroke: first.shapeStroke,
        shapeStrokeWidth: strokeWidth,
        ...(first.shapeGradient ? { shapeGradient: JSON.parse(JSON.stringify(first.shapeGradient)) } : {}),
        layout: 'float',
        ...(first.headerFooterArea ? { headerFooterArea: first.headerFooterArea } : {}),
        ...(first.parentId ? { parentId: first.parentId } : {}),
        x: round1(result.x),
        y: round1(result.y),
        w: Math.max(0.4, round1(result.w)),
        h: Math.max(0.4, round1(result.h)),
      })
      const list = doc.pages[candidates.section].blocks
      const gone = new Set(blocks.map((b) => b.id))
      const at = candidates.found[0].index
      change(core, () => {
        const kept = list.filter((b) => !gone.has(b.id))
        kept.splice(at, 0, merged)
        list.splice(0, list.length, ...kept)
      })
      core.activeSection.value = candidates.section
      selectBlocks(core, { section: candidates.section, id: merged.id }, [])
      return true
    },
  }
}

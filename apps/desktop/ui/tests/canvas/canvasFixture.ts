import type { DocumentRecord } from '../../src/model/types'
import { editorLayout } from '../../src/editor/editorHooks'
import { arrangePages } from '../../src/canvas/pageArrangement'
import { flowEntries } from '../../src/canvas/interaction/flowEntries'
import type { HitScope } from '../../src/canvas/interaction/hitTest'
import type { ClickScope } from '../../src/canvas/interaction/clicks'
import { documentZOrder } from '../../src/painter'
import { box, docOf, section } from '../editor-core/fixtures'

/**
 * Sections laid out by the real pagination and arranged one page per row: A4 landscape pages
 * (297 × 210 mm, 15 mm margins) stacked 10 mm apart, so page n's top is at (n − 1) × 220 mm.
 */
export function laidOut(sections: Record<string, unknown>[], extra: Record<string, unknown> = {}) {
  const doc = docOf(sections, extra)
  const { pages } = editorLayout(doc)
  const metrics = arrangePages(pages, 'single', 1000)
  return { doc, pages, metrics, entries: flowEntries(metrics) }
}

export function scopeOf(doc: DocumentRecord, overrides: Partial<ClickScope> = {}): ClickScope {
  const base: HitScope = {
    doc,
    headerFooterEditing: null,
    headerFooterSection: null,
    activeGroupPath: [],
    zOf: documentZOrder(doc),
  }
  return { ...base, isTemplate: false, selectedIds: [], ...overrides }
}

/**
 * One section with two free blocks, a locked one and a group of two members, row by row:
 * a (20, 20), b (60, 20), locked (100, 20), then g's members m1 (20, 60) and m2 (60, 60), all 20 × 10 mm.
 */
export function blocksAndGroup(extra: Record<string, unknown>[] = []) {
  return laidOut([
    section([
      box('a', 20, 20, 20, 10),
      box('b', 60, 20, 20, 10),
      box('locked', 100, 20, 20, 10, { locked: true }),
      { id: 'g', kind: 'group', parentId: null, locked: false },
      box('m1', 20, 60, 20, 10, { parentId: 'g' }),
      box('m2', 60, 60, 20, 10, { parentId: 'g' }),
      ...extra,
    ]),
  ])
}

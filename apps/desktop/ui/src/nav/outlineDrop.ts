// Where a drag in the outline or thumbnail pane lands, and the editor operation a drop makes.

export type Where = 'before' | 'after'

export type DropTarget = { kind: 'section'; section: number; where: Where } | { kind: 'page'; section: number; seq: number; where: Where }

export type DropOperation =
  | { op: 'moveSection'; from: number; to: number }
  | { op: 'mergeSectionIntoPage'; from: number; to: number; at: number }
  | { op: 'movePage'; section: number; from: number; to: number }
  | { op: 'movePageToSection'; from: number; seq: number; to: number; at: number }

export type Dragged = { kind: 'section'; section: number } | { kind: 'page'; section: number; seq: number }

/** Before or after a row by the pointer against the row's vertical centre. */
export const byCentre = (pointerY: number, top: number, height: number): Where => (pointerY < top + height / 2 ? 'before' : 'after')

/**
 * A section dragged over a section row and its page rows: within the row by its halves; below
 * it, the page row whose centre is nearest; a section without page rows takes the drop after it.
 */
export function sectionOverSection(
  section: number,
  pointerY: number,
  row: { top: number; height: number },
  pageRows: readonly { seq: number; top: number; height: number }[],
): DropTarget {
  if (pointerY <= row.top + row.height) return { kind: 'section', section, where: byCentre(pointerY, row.top, row.height) }
  if (pageRows.length === 0) return { kind: 'section', section, where: 'after' }
  let best = pageRows[0]
  for (const p of pageRows) if (Math.abs(p.top + p.height / 2 - pointerY) < Math.abs(best.top + best.height / 2 - pointerY)) best = p
  return { kind: 'page', section, seq: best.seq, where: byCentre(pointerY, best.top, best.height) }
}

export function dropOperation(dragged: Dragged, target: DropTarget): DropOperation | null {
  if (dragged.kind === 'section') {
    if (target.kind === 'page') {
      if (target.section === dragged.section) return null
      return { op: 'mergeSectionIntoPage', from: dragged.section, to: target.section, at: target.seq + (target.where === 'after' ? 1 : 0) }
    }
    let to = target.section + (target.where === 'after' ? 1 : 0)
    if (to > dragged.section) to -= 1
    return to === dragged.section ? null : { op: 'moveSection', from: dragged.section, to }
  }
  if (target.kind === 'section') return null
  const at = target.seq + (target.where === 'after' ? 1 : 0)
  if (target.section !== dragged.section) return { op: 'movePageToSection', from: dragged.section, seq: dragged.seq, to: target.section, at }
  const to = at > dragged.seq ? at - 1 : at
  return to === dragged.seq ? null : { op: 'movePage', section: dragged.section, from: dragged.seq, to }
}

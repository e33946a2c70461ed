import type { TableMerge } from '../model'
import { isBlankHtml, SpanIndex, type CellSpan, type TableLike } from './tableGrid'
import { emptyToNull, patchOf, type TablePatch } from './tablePatch'

type Direction = 'right' | 'down'

const NEAR = { right: 'r', down: 'b' } as const
const FAR_OF_SECOND = { right: 'r', down: 'b' } as const
const SHARED_OF_SECOND = { right: 'l', down: 't' } as const

function hasEntry(map: Record<string, unknown> | null, key: string): boolean {
  return !!map && Object.hasOwn(map, key)
}

function borderEntries(patch: TablePatch, span: CellSpan): string[] {
  const prefix = `${span.r}:${span.c}:`
  return Object.keys(patch.cellBorders ?? {}).filter((key) => key.startsWith(prefix))
}

function canJoin(patch: TablePatch, first: CellSpan, second: CellSpan, direction: Direction): boolean {
  const borders = patch.cellBorders ?? {}
  const a = `${first.r}:${first.c}`
  const b = `${second.r}:${second.c}`
  if (borders[`${a}:${NEAR[direction]}`] !== 0 || borders[`${b}:${SHARED_OF_SECOND[direction]}`] !== 0) return false
  if (!isBlankHtml(patch.rows[second.r]?.[second.c])) return false
  if (hasEntry(patch.cellTextStyles, b) || hasEntry(patch.cellFills, b) || hasEntry(patch.cellFlow, b)) return false
  const sideways = direction === 'right' ? ['l', 'r'] : ['t', 'b']
  return borderEntries(patch, second).every((key) => sideways.includes(key.slice(key.lastIndexOf(':') + 1)))
}

function join(patch: TablePatch, first: CellSpan, second: CellSpan, direction: Direction): void {
  const a = `${first.r}:${first.c}`
  const b = `${second.r}:${second.c}`
  const names = patch.cellNames ?? {}
  if (!names[a] && names[b]) names[a] = names[b]
  delete names[b]
  patch.cellNames = emptyToNull(names)
  const borders = patch.cellBorders ?? {}
  const far = borders[`${b}:${FAR_OF_SECOND[direction]}`]
  if (far === undefined) delete borders[`${a}:${NEAR[direction]}`]
  else borders[`${a}:${NEAR[direction]}`] = far
  for (const key of borderEntries(patch, second)) delete borders[key]
  patch.cellBorders = emptyToNull(borders)
  const grown: TableMerge = direction === 'right'
    ? { r: first.r, c: first.c, rowSpan: first.rowSpan, colSpan: first.colSpan + second.colSpan }
    : { r: first.r, c: first.c, rowSpan: first.rowSpan + second.rowSpan, colSpan: first.colSpan }
  patch.merges = patch.merges
    .filter((m) => !(m.r === first.r && m.c === first.c) && !(m.r === second.r && m.c === second.c))
    .concat(grown)
}

function joinOnce(patch: TablePatch, direction: Direction): boolean {
  const rows = patch.rows.length
  const cols = patch.rows[0]?.length ?? 0
  const index = new SpanIndex(rows, cols, patch.merges)
  const ordered = direction === 'right' ? index.spans : [...index.spans].sort((x, y) => x.c - y.c || x.r - y.r)
  for (const first of ordered) {
    const r = direction === 'right' ? first.r : first.r + first.rowSpan
    const c = direction === 'right' ? first.c + first.colSpan : first.c
    if (r >= rows || c >= cols) continue
    const second = index.get(r, c)
    const aligned = direction === 'right'
      ? second.r === first.r && second.rowSpan === first.rowSpan
      : second.c === first.c && second.colSpan === first.colSpan
    if (aligned && canJoin(patch, first, second, direction)) {
      join(patch, first, second, direction)
      return true
    }
  }
  return false
}

/**
 * Joins neighbouring cells that have no border between them (both shared sides set to 0) when
 * the second one is empty and carries nothing of its own: first along rows, then along
 * columns, until nothing changes. Undefined when nothing was joined.
 */
export function mergeBorderlessCells(table: TableLike): TablePatch | undefined {
  const patch = patchOf(table)
  let changed = false
  for (const direction of ['right', 'down'] as const) {
    while (joinOnce(patch, direction)) changed = true
  }
  return changed ? patch : undefined
}

// What each page's raster was last painted from. Pagination keeps the page objects of unchanged
// sections, so after an edit only the pages whose record (or zoom, canvas, hidden blocks, fields
// shown...) changed need painting again; the rest keep their rasters.

export interface PaintInputs {
  page: object
  view: object
  scale: number
  /** The blocks of the page left out (edited in place, dragged). */
  skipped: string
  zOf: unknown
  refs: unknown
  readonly: boolean
  printing: boolean
  print: boolean
}

export interface PaintMemo {
  /** True when the page was last painted from these inputs and, if it showed fields, at this fields version. */
  current(pageNo: number, inputs: PaintInputs, fieldsVersion: number): boolean
  /** The page has been painted; `fieldsVersion` is the version of the fields it showed, or null when it showed none. */
  note(pageNo: number, inputs: PaintInputs, fieldsVersion: number | null): void
  /** Forgets the pages not in `keep` (their rasters are gone). */
  retain(keep: ReadonlySet<number>): void
  /** Forgets one page: it is painted again. */
  forget(pageNo: number): void
  /** Forgets every page: all are painted again. */
  clear(): void
}

/**
 * `changedOn` tells, for a page laid out again, which of its blocks changed while everything else
 * on it stayed as it was (null when more changed): a page whose only changes are in blocks left
 * out of its raster (the block typed in) keeps its raster.
 */
export function createPaintMemo(changedOn?: (before: object, next: object) => string[] | null): PaintMemo {
  const painted = new Map<number, { inputs: PaintInputs; fields: number | null }>()
  const samePage = (before: object, next: object, skipped: string) => {
    if (before === next) return true
    const changed = changedOn?.(before, next)
    if (!changed) return false
    const left = new Set(skipped.split(','))
    return changed.every((id) => left.has(id))
  }
  return {
    current(pageNo, inputs, fieldsVersion) {
      const was = painted.get(pageNo)
      if (!was) return false
      for (const key of Object.keys(inputs) as (keyof PaintInputs)[]) if (key !== 'page' && was.inputs[key] !== inputs[key]) return false
      if (!samePage(was.inputs.page, inputs.page, inputs.skipped)) return false
      return was.fields === null || was.fields === fieldsVersion
    },
    note(pageNo, inputs, fieldsVersion) {
      painted.set(pageNo, { inputs, fields: fieldsVersion })
    },
    retain(keep) {
      for (const pageNo of [...painted.keys()]) if (!keep.has(pageNo)) painted.delete(pageNo)
    },
    forget: (pageNo) => void painted.delete(pageNo),
    clear: () => painted.clear(),
  }
}

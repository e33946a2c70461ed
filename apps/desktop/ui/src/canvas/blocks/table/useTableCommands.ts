// The open table's commands (the ribbon's, the keys' and the edge buttons'): structure edits, the
// cell clipboard, merging, splitting and distributing, each one patch with the selection following
// it; and tidying the grid when a drag or the view ends.
import { nextTick } from 'vue'
import type { BlockRecord } from '../../../model/types'
import {
  cellRangeContents, copiedCells, copyCells, distributeSizes, mapSelection, mergeCells, normaliseColWidths, normaliseGrid,
  normaliseSelection, pasteCells, pasteInsertCells, pasteIntoFillCells, rowColumnEdit, splitCells, type RowColumnEdit,
} from '../../../table'
import type { CellContent } from './useCellContent'
import type { CellSelectionState } from './useCellSelection'
import type { TableViewEmit, TableViewModel } from './tableViewModel'

const ROW_COLUMN: readonly string[] = ['row-above', 'row-below', 'row-del', 'col-left', 'col-right', 'col-del']

export function useTableCommands(model: TableViewModel, emit: TableViewEmit, cells: CellSelectionState, content: CellContent) {
  const { props, rows } = model
  const { setSelection } = cells

  /** Column widths ("v") or row heights ("h") as the table now has them. */
  function currentSizes(orient: 'v' | 'h'): number[] {
    if (orient === 'v') return normaliseColWidths(props.block.colWidths, rows.value[0]?.length ?? 0, props.block.w)
    const t = props.block
    return Array.isArray(t.rowHeights) && t.rowHeights.length === rows.value.length ? [...t.rowHeights] : model.layout.value.rowHeights.map((h) => Math.round(h * 10) / 10)
  }

  /** The patch a command makes, or null; the selection follows it. */
  function actionPatch(action: string): Partial<BlockRecord> | null {
    const t = props.block
    const fillMode = model.fillMode.value
    if (model.data.value || rows.value.length === 0 || (rows.value[0]?.length ?? 0) === 0) return null
    if (fillMode && action !== 'copy' && action !== 'paste') return null
    const sel = cells.selection.value
    switch (action) {
      case 'copy':
        if (sel) void copyCells(cellRangeContents(rows.value, sel))
        return null
      case 'paste': {
        const copied = copiedCells()
        if (!copied) return null
        if (fillMode) {
          if (!sel) return null
          const done = pasteIntoFillCells(t, copied, sel, model.editable)
          if (!done) return null
          setSelection(done.selection)
          return done.patch as Partial<BlockRecord>
        }
        const done = pasteCells(t, copied, sel)
        if (!done) return null
        setSelection(done.selection)
        return done.patch as Partial<BlockRecord>
      }
      case 'paste-insert': {
        const copied = copiedCells()
        const done = copied ? pasteInsertCells(t, copied, sel) : undefined
        if (!done) return null
        setSelection(done.selection)
        return done.patch as Partial<BlockRecord>
      }
      case 'merge': {
        const done = sel ? mergeCells(t, sel) : undefined
        if (!done) return null
        setSelection(done.selection)
        return done.patch
      }
      case 'split':
        return sel ? splitCells(t, sel) ?? null : null
      case 'distribute-cols':
      case 'distribute-rows': {
        const w = cells.widened.value
        if (!w) return null
        const orient = action === 'distribute-cols' ? 'v' : 'h'
        const done = distributeSizes(t, { orient, sizes: currentSizes(orient), ...w })
        if (!done) return null
        setSelection(done.sel)
        return done.patch as Partial<BlockRecord>
      }
    }
    if (ROW_COLUMN.includes(action)) {
      const done = rowColumnEdit(t, action as RowColumnEdit, sel)
      if (!done) return null
      setSelection(null)
      return done as Partial<BlockRecord>
    }
    return null
  }

  /** Runs a command from the view itself (keys, edge buttons): one patch. */
  function runAction(action: string) {
    const patch = actionPatch(action)
    if (patch) emit('patch', patch)
    void nextTick(() => content.refill(true))
  }

  /** The grid of `t` tidied (empty bands and needless merges gone), the selection mapped along; null when it is tidy. */
  function normalisedPatch(t: BlockRecord): Partial<BlockRecord> | null {
    const done = normaliseGrid(t)
    if (!done) return null
    if (cells.selection.value) setSelection(mapSelection(normaliseSelection(cells.selection.value), done.rowIndex, done.colIndex))
    return done.patch as Partial<BlockRecord>
  }

  /** Applies a drag's or stroke's patch (tidied when asked), then shows the cells as stored. */
  function applyPatch(patch: Partial<BlockRecord> | null, tidy = false) {
    if (patch) emit('patch', tidy ? { ...patch, ...(normalisedPatch({ ...props.block, ...patch }) ?? {}) } : patch)
    void nextTick(() => content.refill(true))
  }

  return { currentSizes, actionPatch, runAction, applyPatch }
}

export type TableCommands = ReturnType<typeof useTableCommands>

// The cells' editable elements and what they hold: filling them from the block, reading what a
// typed cell stores, committing changed cells as one patch, and the data chips and bound form
// fields inside them following the data fields.
import { watch } from 'vue'
import { DATA_CHIP_CLASS, lockDataChips, refreshDataChips, repointDataChip } from '../../../fields/chips'
import { lockFormFields, refreshBoundForms } from '../../../fields/formFieldOps'
import { fieldMapVersion } from '../../../fields/fieldIndex'
import { pickDataField } from '../../../fields/fieldServices'
import { useEditorFieldScope } from '../../../editor/data/editorFieldScope'
import { cleanTypedValue } from '../../../fields/entry/typedValues'
import { FORM_FIELD_CLASS } from '../../../fields/formFieldMarkup'
import { isRichText } from '../../../richtext'
import type { CellSpan } from '../../../table'
import { committedText } from '../textEditing'
import { visibleCellText } from './cellText'
import { cellFillKind } from './tableCellRules'
import { cellTakesFormValues } from './cellFormEntry'
import type { TableViewEmit, TableViewModel } from './tableViewModel'

export type CellValue = { r: number; c: number; value: string }

/** A form field of the cell shows its in-place input: its value is being typed. */
export const formEditorOpen = (el: HTMLElement) => !!el.querySelector('.quon-ff-inline')

export function useCellContent(model: TableViewModel, emit: TableViewEmit) {
  const { props } = model
  const cellElements = new Map<string, HTMLElement>()
  const cellAt = (r: number, c: number) => cellElements.get(`${r}:${c}`)
  function bindCell(key: string, el: unknown) {
    if (el instanceof HTMLElement) cellElements.set(key, el)
    else cellElements.delete(key)
  }
  const serialised = (el: HTMLElement) => el.innerHTML.replace(/\scontenteditable="[^"]*"/g, '')

  /** Fills every cell from the block; the cell being typed into is left alone unless forced. */
  function refill(force = false) {
    if (!force && model.root.value?.contains(document.activeElement)) {
      for (const [key, el] of cellElements) if (el !== document.activeElement) fillCell(key, el)
      return
    }
    for (const [key, el] of cellElements) fillCell(key, el)
  }

  /**
   * The document changed under the open grid (an undo, a redo, a merge, another view's edit): every
   * cell shows what the document holds. The cell being typed into keeps its element while it stores
   * what the document holds, so the caret stays where it is; during a composition or a form field's
   * value entry it is left alone.
   */
  function followDocument(composing: boolean) {
    for (const [key, el] of cellElements) {
      if (el.contains(document.activeElement)) {
        if (composing || formEditorOpen(el)) continue
        const [r, c] = key.split(':').map(Number)
        if ((model.rows.value[r]?.[c] ?? '') === cellValue(r, c, el)) continue
      }
      fillCell(key, el)
    }
  }

  function fillCell(key: string, el: HTMLElement) {
    const [r, c] = key.split(':').map(Number)
    const text = model.rows.value[r]?.[c] ?? ''
    if (isRichText(text)) {
      if (serialised(el) !== text) el.innerHTML = text
    } else if (el.textContent !== text) {
      el.textContent = text
    }
    lockDataChips(el)
    lockFormFields(el)
  }

  /** What a cell's element stores: nothing visible is the empty text, rich kinds keep their mark-up, typed kinds their cleaned value. */
  function cellValue(r: number, c: number, el: HTMLElement): string {
    const kind = cellFillKind(props.block, r, c, props.template ?? false)
    const holdsForm = !!el.querySelector(`.${FORM_FIELD_CLASS}`)
    const rich = committedText(el)
    if (rich === '') return ''
    return kind === 'rich' || kind === 'form' || holdsForm ? rich : cleanTypedValue(kind, visibleCellText(el))
  }

  /** Writes changed cell values into one "patch" {rows}; false when nothing changed. */
  function commitValues(values: CellValue[]): boolean {
    const next = (props.block.rows ?? []).map((row) => [...row])
    let changed = false
    for (const { r, c, value } of values) {
      if ((next[r]?.[c] ?? '') === value) continue
      while (next.length <= r) next.push(Array<string>(next[0]?.length ?? c + 1).fill(''))
      while (next[r].length <= c) next[r].push('')
      next[r][c] = value
      changed = true
    }
    if (changed) emit('patch', { rows: next })
    return changed
  }

  function commitCell(r: number, c: number) {
    const el = cellAt(r, c)
    if (!el || !(model.editable(r, c) || cellTakesFormValues(props.block, r, c, props.template ?? false))) return
    commitValues([{ r, c, value: cellValue(r, c, el) }])
  }

  // Inside an editor the cells follow that editor's own fields; elsewhere the window's.
  const fieldScope = useEditorFieldScope()
  const inFieldScope = <T,>(work: () => T): T => (fieldScope ? fieldScope.run(work) : work())

  /** The data fields changed: chips and bound fields of every cell follow, the changed cells are stored in one patch. */
  function refreshCellData() {
    const values: CellValue[] = []
    for (const [key, el] of cellElements) {
      if (formEditorOpen(el)) continue
      const chips = inFieldScope(() => refreshDataChips(el))
      const forms = inFieldScope(() => refreshBoundForms(el))
      if (!chips && !forms) continue
      lockFormFields(el)
      const [r, c] = key.split(':').map(Number)
      if (model.editable(r, c)) values.push({ r, c, value: cellValue(r, c, el) })
    }
    commitValues(values)
  }
  watch(fieldScope ? fieldScope.version : fieldMapVersion, () => refreshCellData())

  /** A double-click on a chip of an unlocked table lets the user pick another field for it. */
  async function onCellDoubleClick(span: CellSpan, event: MouseEvent) {
    const chip = (event.target as Element | null)?.closest?.(`.${DATA_CHIP_CLASS}`)
    const el = cellAt(span.r, span.c)
    if (!chip || !el?.contains(chip) || model.locked.value) return
    event.preventDefault()
    event.stopPropagation()
    const request = { selected: chip.getAttribute('data-src') ?? '', fn: chip.getAttribute('data-fn') ?? '' }
    const field = await (fieldScope ? fieldScope.pickDataField(request) : pickDataField(request))
    if (!field || !chip.isConnected) return
    inFieldScope(() => repointDataChip(chip, field))
    commitCell(span.r, span.c)
  }

  return { cellAt, bindCell, refill, followDocument, commitValues, commitCell, onCellDoubleClick, fieldScope }
}

export type CellContent = ReturnType<typeof useCellContent>

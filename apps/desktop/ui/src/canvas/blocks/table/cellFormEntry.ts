// Value entry for the inline form fields in the cells of a live table. A click on a field of a
// cell that takes values tells the editor which field is selected and starts the entry for the
// field's kind; the value then goes back into the cell's text as one change. A click elsewhere in
// a cell ends the editor's form field selection.
import type { BlockRecord } from '../../../model/types'
import type { QuonEditorContext } from '../../../editor/quonEditorContext'
import { FORM_FIELD_CLASS } from '../../../fields/formFieldMarkup'
import { enterFormValue } from '../../../fields/entry/enterFormValue'
import type { FieldScopeRunner } from '../../../fields/fieldServices'
import type { CellSpan } from '../../../table'
import { cellEditable, cellFillKind, cellFormEditable } from './tableCellRules'

/** The form fields of the cell take values: a cell that takes typing, or a form cell, where forms may change. */
export function cellTakesFormValues(t: BlockRecord, r: number, c: number, template: boolean): boolean {
  if (!cellFormEditable(t, r, c, template)) return false
  return cellEditable(t, r, c, template) || cellFillKind(t, r, c, template) === 'form'
}

/** The event comes from a form field's own open input box (its typing is the field's, not the cell's). */
export function fromOpenFormEntry(event: Event): boolean {
  const target = event.target
  return target instanceof Element && !!target.closest('.quon-ff-inline')
}

export interface CellFormEntryPort {
  block(): BlockRecord
  scale(): number
  template(): boolean
  /** The editable element of the cell (its merge anchor). */
  cellElement(span: CellSpan): HTMLElement | null | undefined
  /** Writes the cell's element back as the cell's text. */
  commitCell(span: CellSpan): void
  editor: Pick<QuonEditorContext, 'selectFormField' | 'syncFormFieldSelection' | 'clearFormFieldSelection'> | null
  /** The editor's own fields; null outside an editor. */
  fields?: FieldScopeRunner | null
}

export function createCellFormEntry(port: CellFormEntryPort) {
  return {
    /** A click in a cell; true when it was a form field's (its default is then the entry's). */
    click(span: CellSpan, event: MouseEvent): boolean {
      const el = port.cellElement(span)
      const form = event.target instanceof Element ? event.target.closest(`.${FORM_FIELD_CLASS}`) : null
      if (!(form instanceof HTMLElement) || !el?.contains(form)) {
        port.editor?.clearFormFieldSelection()
        return false
      }
      // A field already showing its input box keeps the click for itself.
      if (form.classList.contains('quon-ff-inline')) return true
      event.preventDefault()
      event.stopPropagation()
      const block = port.block()
      if (!cellTakesFormValues(block, span.r, span.c, port.template())) return true
      const scale = port.scale()
      const committed = () => {
        port.commitCell(span)
        port.editor?.syncFormFieldSelection()
      }
      port.editor?.selectFormField(block.id, form, scale, 1, committed, false)
      void enterFormValue(form, event.target, { zoom: scale, fit: 1, commit: committed, fields: port.fields })
      return true
    },
  }
}

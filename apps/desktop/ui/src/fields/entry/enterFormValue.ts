// A click on an inline form field: the value is chosen or typed for its kind,
// written into the field, written through to its bound data field and committed.
import { isFieldReadOnly } from '../fieldIndex'
import { setAttributeValue, type FieldScopeRunner } from '../fieldServices'
import { formChoices, readFormField, writeFormField } from '../formFieldMarkup'
import { toggleChoice } from '../formFieldOps'
import { PX_PER_MM } from '../../layout/units'
import { openCalendar } from './calendarPopup'
import { editInPlace } from './inPlaceEditor'
import { openOptionMenu } from './optionMenu'

export interface EntryOptions {
  zoom: number
  fit: number
  commit: () => void
  onGrow?: (delta: number) => void
  /** The editor the field belongs to; without one the window's fields and setter serve. */
  fields?: FieldScopeRunner | null
}

/** Whether a click on the field does nothing: it is bound to a field that may not be written from here. */
export const entryBlocked = (element: Element): boolean => isFieldReadOnly(element.getAttribute('data-bind'))

/** Runs the entry for the field's kind; resolves true when a value was applied. */
export async function enterFormValue(element: HTMLElement, target: EventTarget | null, options: EntryOptions): Promise<boolean> {
  const scope = options.fields ?? null
  if (scope ? scope.run(() => entryBlocked(element)) : entryBlocked(element)) return false
  const field = readFormField(element)
  let value: string | undefined
  switch (field.kind) {
    case 'radio':
    case 'checkbox': {
      const option = target instanceof Element ? target.closest('[data-fopt]')?.getAttribute('data-fopt') : null
      if (option == null) return false
      value = toggleChoice(field.kind, field.value, option)
      break
    }
    case 'select':
      value = await openOptionMenu(element, field.options, formChoices(field.value))
      break
    case 'date':
      value = await openCalendar(element, field.value)
      break
    default: {
      const maxHeightPx = field.maxHeight > 0 ? Math.max(24, field.maxHeight * PX_PER_MM * options.zoom * options.fit - 4) : 0
      value = await editInPlace(element, field.value, {
        multiline: field.kind === 'textarea',
        number: field.kind === 'number',
        rows: field.rows,
        autoGrow: field.autoGrow,
        maxHeightPx,
        onGrow: options.onGrow,
      })
    }
  }
  if (value === undefined) return false
  const style = element.getAttribute('style')
  writeFormField(element, { ...field, value })
  if (style !== null) element.setAttribute('style', style)
  if (field.bind) (scope ? scope.setAttributeValue(field.bind, value) : setAttributeValue(field.bind, value))
  options.commit()
  return true
}

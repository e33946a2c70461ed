// The inline form field being edited through the property panel: its element,
// its options as read from the element, and the changes written back to it.
import { shallowRef, watch, type ShallowRef } from 'vue'
import type { FormField } from '../../fields/formField'
import { readFormField } from '../../fields/formFieldMarkup'
import { applyFormField } from '../../fields/formFieldOps'
import type { EditorCore } from '../selection/editorCore'
import { selectedIdsOf } from '../selection/editorCore'

export interface FormFieldSelection {
  blockId: string
  el: Element
  options: FormField
  scale: number
  fit: number
  fitBlock: boolean
  commit: () => void
}

export interface FormFieldSelectionMembers {
  readonly formFieldSelection: Readonly<ShallowRef<FormFieldSelection | null>>
  selectFormField(blockId: string, element: Element, scale: number, fit: number, commit: () => void, fitBlock?: boolean): void
  patchFormField(patch: Partial<FormField>): void
  syncFormFieldSelection(): void
  clearFormFieldSelection(): void
}

export function createFormFieldSelection(
  core: EditorCore,
  deps: { setAttributeValue(ref: string, value: string): boolean },
): { members: FormFieldSelectionMembers; dispose(): void } {
  const selection = shallowRef<FormFieldSelection | null>(null)
  // A field whose block leaves the selection is no longer being edited.
  const stop = watch(
    () => selectedIdsOf(core),
    (ids) => {
      if (selection.value && !ids.includes(selection.value.blockId)) selection.value = null
    },
  )
  const live = () => {
    const current = selection.value
    if (current && !current.el.isConnected) selection.value = null
    return selection.value
  }
  return {
    members: {
      formFieldSelection: selection,
      selectFormField(blockId, element, scale, fit, commit, fitBlock = false) {
        selection.value = { blockId, el: element, options: readFormField(element), scale, fit, fitBlock, commit }
      },
      patchFormField(patch) {
        const current = live()
        if (!current) return
        const options: FormField = { ...current.options, ...patch }
        if (current.fitBlock) {
          options.width = current.options.width
          options.height = current.options.height
        }
        applyFormField(current.el, options, current.scale, current.fit)
        selection.value = { ...current, options }
        current.commit()
        if (typeof patch.value === 'string' && options.bind.startsWith('self::')) deps.setAttributeValue(options.bind, patch.value)
      },
      syncFormFieldSelection() {
        const current = live()
        if (current) selection.value = { ...current, options: readFormField(current.el) }
      },
      clearFormFieldSelection() {
        selection.value = null
      },
    },
    dispose: stop,
  }
}

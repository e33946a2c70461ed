// What one editor resolves its chips, form fields and bound blocks with: its
// own field index, its own bind entries and its own empty-function text. Every
// open editor lays out and paints with its own, so a hidden tab never shows or
// stores the values of the tab in front. The views an editor renders reach its
// scope through injection; views painted outside an editor use the window's.
import { inject, shallowRef, type InjectionKey, type Ref } from 'vue'
import { withBindIndex, type BindIndex } from '../../binding/bindRegistry'
import type { DataField, FieldIndex } from '../../fields/dataField'
import { withFieldMap } from '../../fields/fieldIndex'
import type { FieldServices } from '../../fields/fieldServices'
import { withEmptyFunctionText } from '../../fields/valueFunctions'
import { withFieldReader } from '../../fields/fieldReads'

export interface EditorFieldScope extends FieldServices {
  /** Advanced whenever the editor's field values or bindable blocks change; views that show them depend on it. */
  readonly version: Readonly<Ref<number>>
  /** Text a chip shows when its function gives nothing. */
  readonly emptyFunctionText: string
  /**
   * Runs synchronous work with this editor's fields, bindings and empty-function text in force.
   * Whatever reads a field or binding in it follows the version (a computed laid out in it is
   * laid out again when the fields change; one that reads none is not).
   */
  run<T>(work: () => T): T
  /** How many reads of fields or bindings the work run so far has made; a painter tells by it whether a page shows any. */
  reads(): number
}

/** The scope with what its editor keeps in it. */
export interface EditorFieldStore extends EditorFieldScope {
  /** Holds the editor's current index and entries; `changed` advances the version. */
  hold(fields: FieldIndex, bindings: BindIndex, changed: boolean): void
  /** Connects the editor's picker and attribute setter. */
  serve(services: FieldServices): void
}

export function createEditorFieldScope(emptyFunctionText: string): EditorFieldStore {
  const version = shallowRef(0)
  let fields: FieldIndex = new Map()
  let bindings: BindIndex = new Map()
  let services: FieldServices | null = null
  let reads = 0
  const onRead = () => {
    reads++
    void version.value
  }
  return {
    version,
    emptyFunctionText,
    run: (work) => withFieldReader(onRead, () => withFieldMap(fields, () => withBindIndex(bindings, () => withEmptyFunctionText(emptyFunctionText, work)))),
    reads: () => reads,
    pickDataField: (request) => (services ? services.pickDataField(request) : Promise.resolve<DataField | null>(null)),
    setAttributeValue: (ref, value) => (services ? services.setAttributeValue(ref, value) : false),
    hold(nextFields, nextBindings, changed) {
      fields = nextFields
      bindings = nextBindings
      if (changed) version.value++
    },
    serve(next) {
      services = next
    },
  }
}

export const EDITOR_FIELD_SCOPE: InjectionKey<EditorFieldScope> = Symbol('quon-editor-fields')

/** The enclosing editor's scope, or null outside an editor (thumbnails, print). */
export function useEditorFieldScope(): EditorFieldScope | null {
  return inject(EDITOR_FIELD_SCOPE, null)
}

// The window-wide field index, bind registry, empty-function text and field
// services (picker and attribute setter) serve what runs outside any editor's
// own scope: popups, the chip card, callers without an editor. They belong to
// one editor at a time, the active one; an editor that is deactivated or
// disposed withdraws what it published, unless another editor has since taken
// the window over.
import { register as registerBindables, type BindIndex } from '../../binding/bindRegistry'
import type { FieldIndex } from '../../fields/dataField'
import { setFieldMap } from '../../fields/fieldIndex'
import { ownFieldServices, type FieldServices } from '../../fields/fieldServices'
import { setEmptyFunctionText } from '../../fields/valueFunctions'

let publisher: object | null = null

export interface WindowPublication {
  /** Takes the window over with everything this editor publishes: the index and entries it holds itself. */
  take(fields: FieldIndex, bindables: BindIndex, emptyFunctionText: string): void
  /** New fields, published only while this editor holds the window. */
  fields(fields: FieldIndex): void
  /** New bindable blocks, published only while this editor holds the window. */
  bindables(entries: BindIndex): void
  /** Gives the window up: empty index and registry, no services. Nothing happens when another editor holds it. */
  withdraw(): void
}

export function createWindowPublication(services: FieldServices): WindowPublication {
  const owner = {}
  let releaseServices: (() => void) | null = null
  return {
    take(fields, bindables, emptyFunctionText) {
      publisher = owner
      setFieldMap(fields)
      registerBindables(bindables)
      setEmptyFunctionText(emptyFunctionText)
      releaseServices?.()
      releaseServices = ownFieldServices(services)
    },
    fields(fields) {
      if (publisher === owner) setFieldMap(fields)
    },
    bindables(entries) {
      if (publisher === owner) registerBindables(entries)
    },
    withdraw() {
      releaseServices?.()
      releaseServices = null
      if (publisher !== owner) return
      publisher = null
      setFieldMap([])
      registerBindables([])
      setEmptyFunctionText('')
    },
  }
}

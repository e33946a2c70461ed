// The data-field picker and the attribute-value setter, which the active
// editor provides to everything that inserts chips or writes form-field
// values. One editor owns them at a time: the one that registered last.

import type { DataField } from './dataField'

/** Where a picker was opened: the current page's section and page index. */
export interface DataFieldPickScope {
  sectionIndex?: number
  pageIndex?: number
  /** The current source (reference or label), picked again when the picker opens. */
  selected?: string
  /** The current value function, kind and number joined by ":". */
  fn?: string
  /** Value type keys the pick may have; empty or absent: any. */
  allowTypes?: string[]
}

export interface FieldServices {
  /** Opens the picker; resolves with the chosen field, or null when it is closed without a choice. */
  pickDataField(scope?: DataFieldPickScope): Promise<DataField | null>
  /** Stores a value into the attribute a "self::" reference names; tells whether it could be set. */
  setAttributeValue(ref: string, value: string): boolean
}

let owner: FieldServices | null = null

/**
 * Makes the services the current ones. The returned release gives them up,
 * but only while they are still the current ones, so an editor that is
 * deactivated after another became active leaves the newer one in place.
 */
export function ownFieldServices(services: FieldServices): () => void {
  owner = services
  return () => {
    if (owner === services) owner = null
  }
}

/** The picker of the active editor; without one nothing is picked. */
export function pickDataField(scope?: DataFieldPickScope): Promise<DataField | null> {
  return owner ? owner.pickDataField(scope) : Promise.resolve(null)
}

/** The setter of the active editor; without one nothing is stored. */
export function setAttributeValue(ref: string, value: string): boolean {
  return owner ? owner.setAttributeValue(ref, value) : false
}

/**
 * The fields a view resolves with when it belongs to an editor: work runs with
 * the editor's own index in force, and values go through the editor's setter.
 */
export interface FieldScopeRunner {
  run<T>(work: () => T): T
  setAttributeValue(ref: string, value: string): boolean
}

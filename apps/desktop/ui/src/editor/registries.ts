import type { Component } from 'vue'

/**
 * Dialogs an environment may supply. A missing dialog is reported with its
 * "当前环境不支持…" sentence by the operation that wanted it.
 */
export interface DialogRegistry {
  /** Picks a drawing from the library's process files; emits "insert". */
  drawing?: Component
  /** Drawing range dialog; emits "confirm". */
  range?: Component
  /** Image chooser (props `source`, `initial-file`); emits "insert" with {md5, name, ratio}. */
  image?: Component
  /** Template-page chooser; emits "insert". */
  template?: Component
}

/** Components an environment may replace. */
export interface ComponentRegistry {
  /** Shows a drawing block. */
  DrawingViewer?: Component
}

let dialogs: DialogRegistry = {}
let components: ComponentRegistry = {}

export function setDialogRegistry(registry: DialogRegistry | null): void {
  dialogs = registry ?? {}
}

export function getDialogRegistry(): DialogRegistry {
  return dialogs
}

export function setComponentRegistry(registry: ComponentRegistry | null): void {
  components = registry ?? {}
}

export function getComponentRegistry(): ComponentRegistry {
  return components
}

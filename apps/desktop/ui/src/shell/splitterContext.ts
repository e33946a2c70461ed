// What a splitter shares with its panes: the registered panes in order and the orientation.
import type { InjectionKey, Ref } from 'vue'
import type { PaneLimits } from './splitSizes'

export interface RegisteredPane {
  el: () => HTMLElement | null
  flexible: () => boolean
  limits: () => PaneLimits
  /** The pane's current main-axis size in px. */
  measure: () => number
  /** Sets the user size in px, or forgets it (null). */
  resize: (px: number | null) => void
}

export interface SplitterContext {
  vertical: Ref<boolean>
  panes: RegisteredPane[]
  register(pane: RegisteredPane): void
  unregister(pane: RegisteredPane): void
}

export const SPLITTER_KEY: InjectionKey<SplitterContext> = Symbol('splitter')

/** Visibility of the navigation and property panes, kept per user (and apart for typed templates). */
export interface PaneState {
  nav: boolean
  props: boolean
}

export function paneKey(userKey: string | null | undefined, typedTemplate: boolean): string {
  const user = typeof userKey === 'string' && userKey !== '' ? userKey : 'anon'
  return typedTemplate ? `rovel.quon.panes:template:${user}` : `rovel.quon.panes:${user}`
}

/** Each pane shows unless the stored value says false; null when nothing readable is stored. */
export function parsePaneState(text: string | null): PaneState | null {
  if (text === null) return null
  try {
    const value = JSON.parse(text) as unknown
    if (typeof value !== 'object' || value === null) return null
    const v = value as Record<string, unknown>
    return { nav: v.nav !== false, props: v.props !== false }
  } catch {
    return null
  }
}

export interface PaneStorage {
  getItem(key: string): string | null
  setItem(key: string, value: string): void
}

export function readPanes(storage: PaneStorage | null, key: string): PaneState | null {
  try {
    return parsePaneState(storage?.getItem(key) ?? null)
  } catch {
    return null
  }
}

export function writePanes(storage: PaneStorage | null, key: string, state: PaneState): void {
  try {
    storage?.setItem(key, JSON.stringify(state))
  } catch {
    // A refused storage only forgets the panes.
  }
}

/** The four kinds of transient message the editor shows. */
export type NoticeKind = 'success' | 'info' | 'warning' | 'error'

export type Notifier = (kind: NoticeKind, text: string) => void

let notifier: Notifier | null = null

/**
 * Installs the function that shows transient messages (the shell passes one
 * built on its component kit; tests pass a recorder). Null removes it.
 */
export function setEditorNotifier(fn: Notifier | null): void {
  notifier = fn
}

/** Shows a message; without a notifier it goes to the console, so nothing is lost silently. */
export function notify(kind: NoticeKind, text: string): void {
  if (notifier) notifier(kind, text)
  else if (kind === 'error' || kind === 'warning') console.warn(text)
  else console.info(text)
}

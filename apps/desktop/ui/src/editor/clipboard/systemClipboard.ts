/**
 * The clipboard of the web view as the editor uses it. WebKitGTK carries no
 * custom "web …" types, so copied blocks also live in a window-wide store
 * (`windowBlockClipboard`): every editor of the window pastes from it, and a
 * stamp tells whether the system clipboard still holds what that copy put
 * there (then the copied blocks win over the text or picture found there).
 */
export const BLOCKS_TYPE = 'web application/x-rovel-quon-blocks'

/** One clipboard item: its types with their contents (text, or bytes for pictures). */
export type ClipItem = Record<string, string | Uint8Array>

export interface SystemClipboard {
  /** All items, or throws when the clipboard cannot be read. */
  read(): Promise<ClipItem[]>
  /** Writes one item; throws when refused. */
  write(item: ClipItem): Promise<void>
}

/** The web view's asynchronous clipboard; null where the page has none. */
export function webViewClipboard(): SystemClipboard | null {
  const clipboard = (globalThis.navigator as Navigator | undefined)?.clipboard
  if (!clipboard || typeof clipboard.read !== 'function' || typeof ClipboardItem !== 'function') return null
  return {
    async read() {
      const out: ClipItem[] = []
      for (const item of await clipboard.read()) {
        const entry: ClipItem = {}
        for (const type of item.types) {
          const blob = await item.getType(type)
          entry[type] = type.startsWith('image/') ? new Uint8Array(await blob.arrayBuffer()) : await blob.text()
        }
        out.push(entry)
      }
      return out
    },
    async write(item) {
      const parts: Record<string, Blob> = {}
      for (const [type, value] of Object.entries(item)) parts[type] = new Blob([value as BlobPart], { type })
      await clipboard.write([new ClipboardItem(parts)])
    },
  }
}

let active: SystemClipboard | null | undefined

/** The clipboard the editors use; tests and the desktop shell may set their own. */
export function systemClipboard(): SystemClipboard | null {
  if (active === undefined) active = webViewClipboard()
  return active
}

export function setSystemClipboard(clipboard: SystemClipboard | null | undefined): void {
  active = clipboard
}

/** A short fingerprint of an item's contents, to recognise it when it is read back. */
export function itemStamp(items: readonly ClipItem[]): string {
  const parts: string[] = []
  for (const item of items) {
    for (const type of Object.keys(item).sort()) {
      const value = item[type]
      const text = typeof value === 'string' ? value : Array.from(value.subarray(0, 64)).join(',') + `#${value.length}`
      parts.push(`${type}=${text}`)
    }
  }
  return parts.join('\u0001')
}

export interface WindowBlockClipboard {
  blocks: unknown[] | null
  /** Fingerprint of the system clipboard right after the copy; null when it could not be read. */
  stamp: string | null
}

/** Shared by the editors of this window (one script context per window). */
export const windowBlockClipboard: WindowBlockClipboard = { blocks: null, stamp: null }

/**
 * The desktop host's clipboard: plain text through the host, which reads it
 * without the web view's paste prompt. The host carries no custom types, so
 * copied blocks stay in the window store and the stamp recognises them.
 */
export function hostTextClipboard(host: { read(): Promise<string | null>; write(text: string): Promise<unknown> }): SystemClipboard {
  return {
    async read() {
      const text = await host.read()
      return typeof text === 'string' && text !== '' ? [{ 'text/plain': text }] : []
    },
    async write() {
      throw new Error('当前环境不支持在剪贴板中保存图块')
    },
  }
}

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

/** Pictures on the host's clipboard as PNG bytes. */
export interface HostPictureClipboard {
  read(): Promise<Uint8Array | null>
  write(png: Uint8Array): Promise<unknown>
}

/**
 * The desktop host's clipboard: plain text and pictures (PNG) through the host, which reads them
 * without the web view's paste prompt. The host carries no custom types, so copied blocks stay in
 * the window store and the stamp recognises them; their picture, when one was made, goes to the
 * clipboard for other programs.
 */
export function hostTextClipboard(
  host: { read(): Promise<string | null>; write(text: string): Promise<unknown> },
  pictures?: HostPictureClipboard,
): SystemClipboard {
  return {
    async read() {
      const text = await host.read()
      const item: ClipItem = {}
      if (typeof text === 'string' && text !== '') item['text/plain'] = text
      const png = pictures ? await pictures.read().catch(() => null) : null
      if (png && png.length > 0) item['image/png'] = png
      return Object.keys(item).length > 0 ? [item] : []
    },
    async write(item) {
      const png = item['image/png']
      if (!pictures || !(png instanceof Uint8Array)) throw new Error('当前环境不支持在剪贴板中保存图块')
      await pictures.write(png)
    },
  }
}

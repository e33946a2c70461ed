import type { HostClipboardRead } from '../../host'

/**
 * The system clipboard as the editor uses it: all items with their types. On the
 * desktop the host carries the program's own block and cell types beside HTML,
 * plain text and PNG, between the program's windows and to other programs.
 */
export const BLOCKS_TYPE = 'web application/x-rovel-quon-blocks'

/** One clipboard item: its types with their contents (text, or bytes for pictures). */
export type ClipItem = Record<string, string | Uint8Array>

export interface SystemClipboard {
  /**
   * All items, or throws when the clipboard cannot be read. With `types`, only those types are asked
   * for (a clipboard may still give more).
   */
  read(types?: string[]): Promise<ClipItem[]>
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

/** The clipboard held only what passed its caps: the message says which cap. */
export class ClipboardRefusal extends Error {
  constructor(message: string) {
    super(message)
    this.name = 'ClipboardRefusal'
  }
}

/** The clipboard the editors use; tests and the desktop shell may set their own. */
export function systemClipboard(): SystemClipboard | null {
  if (active === undefined) active = webViewClipboard()
  return active
}

export function setSystemClipboard(clipboard: SystemClipboard | null | undefined): void {
  active = clipboard
}

/**
 * The desktop host's clipboard, read without the web view's paste prompt. A
 * picture the host refused (too large) stays in the item as empty bytes, so that
 * its paste is reported as failed instead of pasting something else.
 */
export function hostClipboard(host: {
  read(types?: string[]): Promise<HostClipboardRead | null>
  write(item: Record<string, string | Uint8Array>): Promise<unknown>
}): SystemClipboard {
  return {
    async read(types) {
      const answer = await host.read(types)
      if (!answer || typeof answer.item !== 'object' || answer.item === null) throw new Error('剪贴板无法读取')
      const item: ClipItem = {}
      for (const [type, value] of Object.entries(answer.item)) {
        if (typeof value === 'string' || value instanceof Uint8Array) item[type] = value
      }
      if (Array.isArray(answer.refused) && answer.refused.includes('image/png')) item['image/png'] = new Uint8Array()
      // Nothing but what was too large: the user is told why nothing is pasted.
      const usable = Object.values(item).some((value) => typeof value === 'string' || value.length > 0)
      if (!usable && typeof answer.refusal === 'string' && answer.refusal) throw new ClipboardRefusal(answer.refusal)
      return Object.keys(item).length > 0 ? [item] : []
    },
    async write(item) {
      await host.write(item)
    },
  }
}

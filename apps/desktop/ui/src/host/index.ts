// The UI's only door to the desktop host: named commands (`invoke`), host events (`listen`) and the
// current window. Everything else in the UI is host-agnostic.
import { recordStep, recordingTimes } from '../shell/automationTimes'
import { reportSize } from '../shell/lifeProbe'
import { fromWire, toWire } from './wire'

export type Bytes = Uint8Array
export type Unlisten = () => void

interface ScriptBridge {
  postMessage(text: string): Promise<string>
}

interface HostIdentity {
  label: string
}

declare global {
  interface Window {
    __TARNVALE__?: HostIdentity
    webkit?: { messageHandlers?: { host?: ScriptBridge } }
  }
}

/** The sentence a missing host service is reported with. */
export const NO_HOST = '当前环境不支持桌面宿主功能'

function bridge(): ScriptBridge | undefined {
  return typeof window === 'undefined' ? undefined : window.webkit?.messageHandlers?.host
}

/** True inside a window of the desktop host. */
export function isDesktopHost(): boolean {
  return bridge() !== undefined && typeof window.__TARNVALE__?.label === 'string'
}

/** This window's label ("main", "doc-<token>"), or the empty text outside the host. */
export function windowLabel(): string {
  return typeof window === 'undefined' ? '' : (window.__TARNVALE__?.label ?? '')
}

/**
 * Calls a host command and gives its answer; a failure rejects with the host's text (a Chinese
 * sentence for a command's own failure). Bytes come back as Uint8Arrays.
 */
export async function invoke<T = unknown>(name: string, args: Record<string, unknown> = {}): Promise<T> {
  const host = bridge()
  if (!host) throw NO_HOST
  if (recordingTimes()) return timedInvoke<T>(host, name, args)
  const text = await host.postMessage(JSON.stringify({ cmd: name, args: toWire(args) }))
  return answerOf(text) as T
}

function answerOf(text: string): unknown {
  const answer = JSON.parse(text) as { ok: boolean; value?: unknown; error?: unknown }
  if (!answer.ok) throw answer.error
  return fromWire(answer.value)
}

/** `invoke` with its steps recorded for a benchmark of the running app. */
async function timedInvoke<T>(host: ScriptBridge, name: string, args: Record<string, unknown>): Promise<T> {
  const start = performance.now()
  const call = JSON.stringify({ cmd: name, args: toWire(args) })
  const sent = performance.now()
  const text = await host.postMessage(call)
  const answered = performance.now()
  const detail = { encode: sent - start, roundTrip: answered - sent, decode: 0, callChars: call.length, answerChars: text.length }
  try {
    return answerOf(text) as T
  } finally {
    const end = performance.now()
    detail.decode = end - answered
    recordStep(`invoke:${name}`, start, end, detail)
  }
}

type Handler = (payload: unknown) => void
const handlers = new Map<string, Set<Handler>>()
let receiving = false
reportSize('host event handlers', () => [...handlers.values()].reduce((n, set) => n + set.size, 0))

function receive(event: Event) {
  const detail = (event as CustomEvent<unknown>).detail
  if (typeof detail !== 'string') return
  let message: { event?: unknown; payload?: unknown }
  try {
    message = JSON.parse(detail)
  } catch {
    return
  }
  if (typeof message.event !== 'string') return
  const payload = fromWire(message.payload)
  for (const handler of [...(handlers.get(message.event) ?? [])]) handler(payload)
}

/** Receives a host event sent to this window; the answer stops receiving it. */
export async function listen<T = unknown>(event: string, handler: (payload: T) => void): Promise<Unlisten> {
  if (!receiving) {
    window.addEventListener('tarnvale:event', receive)
    receiving = true
  }
  let set = handlers.get(event)
  const first = !set || set.size === 0
  if (!set) handlers.set(event, (set = new Set()))
  const wrapped = handler as Handler
  set.add(wrapped)
  if (first) {
    try {
      await invoke('event:listen', { event })
    } catch (error) {
      set.delete(wrapped)
      throw error
    }
  }
  return () => {
    const current = handlers.get(event)
    if (!current || !current.delete(wrapped) || current.size > 0) return
    invoke('event:unlisten', { event }).catch(() => {})
  }
}

export interface Position {
  x: number
  y: number
}
export interface Dimensions {
  width: number
  height: number
}
export interface Monitor {
  bounds: { position: Position; size: Dimensions }
  workArea: { position: Position; size: Dimensions }
  scaleFactor: number
}
export type ResizeDirection = 'n' | 's' | 'e' | 'w' | 'ne' | 'nw' | 'se' | 'sw'

/** The window this page runs in. Positions and sizes are physical pixels. */
export const currentWindow = {
  label: windowLabel,
  minimize: () => invoke<null>('window:minimize'),
  toggleMaximize: () => invoke<null>('window:toggle_maximize'),
  /** Asks this page first when it listens with `onCloseRequested`. */
  close: () => invoke<null>('window:close'),
  destroy: () => invoke<null>('window:destroy'),
  startDragging: () => invoke<null>('window:start_dragging'),
  startResizeDragging: (direction: ResizeDirection) => invoke<null>('window:start_resize_dragging', { direction }),
  isMaximized: () => invoke<boolean>('window:is_maximized'),
  isMinimized: () => invoke<boolean>('window:is_minimized'),
  isFocused: () => invoke<boolean>('window:is_focused'),
  title: () => invoke<string>('window:title'),
  outerPosition: () => invoke<Position | null>('window:outer_position'),
  outerSize: () => invoke<Dimensions | null>('window:outer_size'),
  innerSize: () => invoke<Dimensions | null>('window:inner_size'),
  scaleFactor: () => invoke<number | null>('window:scale_factor'),
  currentMonitor: () => invoke<Monitor | null>('window:current_monitor'),
  cursorPosition: () => invoke<Position | null>('window:cursor_position'),
  onResized: (handler: () => void) => listen('window:resized', handler),
  /** While a page listens, closing the window (its button, the window manager) only asks the page. */
  onCloseRequested: (handler: () => void) => listen('window:close-requested', handler),
}

/** Name, version and identifier of the program. */
export function appInfo() {
  return invoke<{ name: string; version: string; identifier: string }>('app:info')
}

export interface FileFilter {
  name: string
  extensions: string[]
}

export interface FileDialogOptions {
  title?: string
  filters?: FileFilter[]
  /** A file name, or a path whose folder the dialog starts in. */
  defaultPath?: string
}

/** Native dialogs over this window; null when the user cancels. */
export const dialogs = {
  open: (options: FileDialogOptions & { directory?: boolean } = {}) => invoke<string | null>('dialog:open', { ...options }),
  openMany: (options: FileDialogOptions = {}) => invoke<string[] | null>('dialog:open', { ...options, multiple: true }),
  save: (options: FileDialogOptions = {}) => invoke<string | null>('dialog:save', { ...options }),
}

/** Plain text on the system clipboard. */
export const clipboardText = {
  read: () => invoke<string | null>('clipboard:read_text'),
  write: (text: string) => invoke<null>('clipboard:write_text', { text }),
}

/**
 * The system clipboard in the program's own block and cell types, HTML, plain text and PNG (text types
 * as text, the picture as bytes). A read gives what the clipboard holds of these, with the types that
 * were offered but refused by the host (over its size caps, or no text); null when it cannot be read.
 */
export interface HostClipboardRead {
  item: Record<string, string | Uint8Array>
  refused: string[]
  /** The sentence for the first type refused because it passed its cap (the read gave up on it). */
  refusal?: string
}

/** Sent to every window when something (this program or another) has put new contents on the clipboard. */
export const onClipboardChanged = (handler: () => void) => listen('clipboard:changed', handler)

export const clipboardItem = {
  // The picture comes as a Uint8Array, as every answer's bytes do.
  read: (types?: string[]) => invoke<HostClipboardRead | null>('clipboard:read', types ? { types } : {}),
  write: (item: Record<string, string | Uint8Array>) => invoke<null>('clipboard:write', { item }),
}

/** Ends the program with the given status. */
export function exitProcess(code = 0) {
  return invoke<null>('process:exit', { code })
}

/** Ends this process and starts the program again. */
export function restartProcess() {
  return invoke<null>('process:restart')
}

export interface HostUpdateOffer {
  version: string
  currentVersion: string
  notes: string
  date: string
}

export type HostDownloadEvent =
  | { event: 'Started'; contentLength: number | null }
  | { event: 'Progress'; chunkLength: number }
  | { event: 'Finished' }

/**
 * The host's updater: `check` gives the offered update or null; `downloadAndInstall` installs the
 * update that the last check offered, reporting the download's progress.
 */
export const updater = {
  check: () => invoke<HostUpdateOffer | null>('updater:check'),
  async downloadAndInstall(onEvent: (event: HostDownloadEvent) => void): Promise<void> {
    const stop = await listen<HostDownloadEvent>('updater:progress', onEvent)
    try {
      await invoke<null>('updater:download_and_install')
    } finally {
      stop()
    }
  },
}

// Picture bytes decoded into bitmaps away from the page's thread, several at once. A few decoding
// threads (workers) share the pictures; where the web view gives none, or one fails, the bitmap is
// made by the page's own `createImageBitmap`, and where that is missing or refuses the bytes the
// caller's promise rejects (the caller then loads the picture its plain way).
import { reportSize } from '../shell/lifeProbe'

export type DecodeBitmap = (blob: Blob) => Promise<ImageBitmap>

/** What a decoding thread is to the pool (a worker, or a stand-in in tests). */
export interface DecoderThread {
  postMessage(message: { id: number; blob: Blob }): void
  onmessage: ((event: MessageEvent<{ id: number; bitmap?: ImageBitmap; error?: string }>) => void) | null
  onerror: ((event: unknown) => void) | null
  terminate(): void
}

export interface PoolOptions {
  /** Starts one decoding thread; null or a throw when the web view has none. */
  startThread: () => DecoderThread | null
  /** How many threads at most. */
  threads: number
  /** The page's own decoder, used when no thread can decode (undefined where there is none). */
  inPage: DecodeBitmap | undefined
}

/** Bitmaps handed out and not yet closed (a closed bitmap measures 0 × 0), watched without keeping them. */
const handedOut = new Set<WeakRef<ImageBitmap>>()
function noteHandedOut(bitmap: ImageBitmap): ImageBitmap {
  handedOut.add(new WeakRef(bitmap))
  return bitmap
}
/** The bitmaps handed out and still open: how many, and their pixels in bytes. */
export function openBitmaps(): { count: number; bytes: number } {
  let count = 0
  let bytes = 0
  for (const ref of handedOut) {
    const bitmap = ref.deref()
    if (!bitmap || bitmap.width === 0) {
      handedOut.delete(ref)
      continue
    }
    count++
    bytes += bitmap.width * bitmap.height * 4
  }
  return { count, bytes }
}
reportSize('decoded pictures open', () => openBitmaps().count)
reportSize('decoded pictures open MiB', () => Math.round(openBitmaps().bytes / 1048576))

/** Where the pictures were decoded, for the real-app benchmark's counts. */
const decodedOn = { threads: 0, page: 0 }
reportSize('pictures decoded by threads', () => decodedOn.threads)
reportSize('pictures decoded in the page', () => decodedOn.page)

interface Pending {
  resolve: (bitmap: ImageBitmap) => void
  reject: (error: Error) => void
  blob: Blob
}

export function createDecoderPool({ startThread, threads, inPage }: PoolOptions): DecodeBitmap {
  const pool: { thread: DecoderThread; waiting: Map<number, Pending> }[] = []
  let threadsFailed = false
  let nextId = 1

  const decodeInPage = (blob: Blob): Promise<ImageBitmap> =>
    inPage ? inPage(blob).then((bitmap) => (decodedOn.page++, noteHandedOut(bitmap))) : Promise.reject(new Error('no bitmap decoder'))

  /** A thread that breaks is given up, and so are new ones: its pictures are decoded in the page. */
  function giveUp(entry: (typeof pool)[number]) {
    threadsFailed = true
    entry.thread.terminate()
    pool.splice(pool.indexOf(entry), 1)
    for (const p of entry.waiting.values()) decodeInPage(p.blob).then(p.resolve, p.reject)
    entry.waiting.clear()
  }

  function start(): (typeof pool)[number] | null {
    let thread: DecoderThread | null = null
    try {
      thread = startThread()
    } catch {
      thread = null
    }
    if (!thread) {
      threadsFailed = true
      return null
    }
    const entry = { thread, waiting: new Map<number, Pending>() }
    thread.onmessage = (event) => {
      const { id, bitmap, error } = event.data
      const p = entry.waiting.get(id)
      if (!p) {
        bitmap?.close()
        return
      }
      entry.waiting.delete(id)
      if (bitmap) {
        decodedOn.threads++
        p.resolve(noteHandedOut(bitmap))
      }
      // Bytes the thread cannot decode get one more try in the page, whose decoder may know more.
      else decodeInPage(p.blob).then(p.resolve, () => p.reject(new Error(error ?? 'not decoded')))
    }
    thread.onerror = () => giveUp(entry)
    pool.push(entry)
    return entry
  }

  /** The least busy thread, a new one while there are fewer than allowed and all are busy. */
  function pick(): (typeof pool)[number] | null {
    if (threadsFailed) return null
    const idle = pool.reduce<(typeof pool)[number] | null>((best, e) => (!best || e.waiting.size < best.waiting.size ? e : best), null)
    if (idle && (idle.waiting.size === 0 || pool.length >= threads)) return idle
    return start() ?? idle
  }

  return (blob) => {
    const entry = pick()
    if (!entry) return decodeInPage(blob)
    return new Promise<ImageBitmap>((resolve, reject) => {
      const id = nextId++
      entry.waiting.set(id, { resolve, reject, blob })
      try {
        entry.thread.postMessage({ id, blob })
      } catch {
        entry.waiting.delete(id)
        decodeInPage(blob).then(resolve, reject)
      }
    })
  }
}

/** The web view's decoder pool: worker threads, else the page's createImageBitmap, else none. */
export function pageDecoderPool(): DecodeBitmap | undefined {
  const inPage: DecodeBitmap | undefined =
    typeof createImageBitmap === 'function' ? (blob) => createImageBitmap(blob, { imageOrientation: 'from-image' }) : undefined
  if (typeof Worker !== 'function') return inPage
  const cores = typeof navigator !== 'undefined' && navigator.hardwareConcurrency ? navigator.hardwareConcurrency : 2
  return createDecoderPool({
    startThread: () => new Worker(new URL('./pictureDecoder.worker.ts', import.meta.url)) as unknown as DecoderThread,
    threads: Math.max(1, Math.min(3, cores - 1)),
    inPage,
  })
}

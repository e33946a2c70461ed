// Object URLs of asset bytes, one per asset key. The cache is bounded, but an
// evicted URL is only revoked once nothing holds it any more: a page that
// still shows a picture keeps its URL alive, and the next paint that misses
// the cache simply makes a new URL for the asset.

import { loadAssetBlob } from '../editor/serviceAdapter'
import { InsertionCache } from './insertionCache'
import { reportSize } from '../shell/lifeProbe'
import { recordStep, recordingTimes } from '../shell/automationTimes'

export const ASSET_URL_LIMIT = 120

const holds = new Map<string, number>()
/** URLs that left the cache while held; revoked when their last hold goes. */
const evictedWhileHeld = new Set<string>()
const evictListeners = new Set<(url: string) => void>()
/** The bytes behind each live URL: the page may not fetch its own object URLs back. */
const blobs = new Map<string, Blob>()

function release(url: string): void {
  if ((holds.get(url) ?? 0) > 0) {
    evictedWhileHeld.add(url)
    return
  }
  URL.revokeObjectURL(url)
  blobs.delete(url)
  for (const listener of evictListeners) listener(url)
}

const urls = new InsertionCache<string>(ASSET_URL_LIMIT, (_md5, url) => release(url))
const pending = new Map<string, Promise<string>>()
reportSize('asset URLs', () => blobs.size)
reportSize('asset URL listeners', () => evictListeners.size)
/** Bumped by `clearAssetUrls`, so loads begun before it do not refill the cache. */
let generation = 0

/** The cached object URL of an asset, or the empty text. */
export function assetObjectUrlNow(md5: string): string {
  return (md5 && urls.get(md5)) || ''
}

/**
 * The object URL of an asset, read through the service adapter's asset
 * loader once however many callers ask at the same time; the empty text when
 * the asset cannot be read.
 */
export function assetObjectUrl(md5: string): Promise<string> {
  if (!md5) return Promise.resolve('')
  const cached = urls.get(md5)
  if (cached) return Promise.resolve(cached)
  const running = pending.get(md5)
  if (running) return running
  const started = generation
  const load = (async () => {
    const asked = recordingTimes() ? performance.now() : 0
    const blob = await loadAssetBlob(md5)
    if (asked) recordStep('asset:load', asked, performance.now(), { size: blob?.size ?? 0 })
    if (!blob) return ''
    const url = URL.createObjectURL(blob)
    if (started !== generation) {
      URL.revokeObjectURL(url)
      return ''
    }
    blobs.set(url, blob)
    urls.set(md5, url)
    return url
  })()
    .catch(() => '')
    .finally(() => pending.delete(md5))
  pending.set(md5, load)
  return load
}

/**
 * Keeps an object URL from being revoked while something shows it. The
 * returned function gives the hold back; a URL evicted meanwhile is revoked
 * with its last hold.
 */
export function holdObjectUrl(url: string): () => void {
  if (!url.startsWith('blob:')) return () => {}
  holds.set(url, (holds.get(url) ?? 0) + 1)
  let given = false
  return () => {
    if (given) return
    given = true
    const left = (holds.get(url) ?? 1) - 1
    if (left > 0) {
      holds.set(url, left)
      return
    }
    holds.delete(url)
    if (evictedWhileHeld.delete(url)) release(url)
  }
}

/** The asset bytes an object URL of this cache shows, or null for any other address. */
export function objectUrlBlob(url: string): Blob | null {
  return blobs.get(url) ?? null
}

/** Tells the listener about every object URL that is revoked (caches keyed by URL drop it). */
export function onAssetUrlRevoked(listener: (url: string) => void): () => void {
  evictListeners.add(listener)
  return () => evictListeners.delete(listener)
}

/** Drops every cached URL (held ones are revoked when released). */
export function clearAssetUrls(): void {
  generation++
  pending.clear()
  urls.clear()
}

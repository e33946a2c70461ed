// Decoded pictures by URL, so that the natural size and renderings of one
// asset decode it once. Concurrent requests share one decode.

import { InsertionCache } from './insertionCache'
import { onAssetUrlRevoked } from './assetUrls'
import { reportSize } from '../shell/lifeProbe'

export const PICTURE_LIMIT = 40

/** A decoded picture: anything a 2D canvas can draw, with its pixel size. */
export interface Picture {
  source: CanvasImageSource
  width: number
  height: number
}

const pictures = new InsertionCache<Picture | null>(PICTURE_LIMIT)
const pending = new Map<string, Promise<Picture | null>>()
reportSize('decoded pictures', () => pictures.size)

onAssetUrlRevoked((url) => pictures.delete(url))

async function decode(url: string): Promise<Picture | null> {
  if (typeof Image === 'undefined') return null
  const image = new Image()
  image.decoding = 'async'
  image.src = url
  try {
    await image.decode()
  } catch {
    return null
  }
  const width = image.naturalWidth
  const height = image.naturalHeight
  return width > 0 && height > 0 ? { source: image, width, height } : null
}

/** The decoded picture at a URL, or null when it cannot be decoded. */
export function loadPicture(url: string): Promise<Picture | null> {
  if (!url) return Promise.resolve(null)
  if (pictures.has(url)) return Promise.resolve(pictures.get(url) ?? null)
  const running = pending.get(url)
  if (running) return running
  const load = decode(url)
    .then((picture) => {
      pictures.set(url, picture)
      return picture
    })
    .finally(() => pending.delete(url))
  pending.set(url, load)
  return load
}

/** The picture if it is decoded already. */
export function pictureNow(url: string): Picture | null {
  return (url && pictures.get(url)) || null
}

export function clearPictures(): void {
  pending.clear()
  pictures.clear()
}

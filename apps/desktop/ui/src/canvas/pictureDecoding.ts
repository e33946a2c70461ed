// Pictures of the page scenes decoded off the page's own thread. The scene graph would load a
// picture into an image element, which the web view decodes on its first draw, on the thread that
// runs the page: some 400 ms for a 12-megapixel photo, once per picture, holding up the open of a
// document of photos, each page painted ahead of the view and every scroll that brings one in.
// A picture's bytes are at hand (the asset URL cache keeps them; the host's store serves them at
// "/store/<md5>"), so they are decoded as a bitmap instead, at full size, by the decoder pool: the
// scene scales it exactly as it scaled the image, zooming in keeps every pixel, and the scene
// graph closes the bitmap when it drops the picture. Anything that cannot be decoded so (another
// address, bytes the decoder refuses, a web view without bitmaps) loads as before.
import { objectUrlBlob } from '../images/assetUrls'
import type { DecodeBitmap } from '../images/pictureDecoder'

export type LoadImage = (src: string, crossOrigin?: unknown, leaferImage?: unknown) => Promise<unknown>

/** The bytes behind a picture address this page serves itself, or null for any other address. */
export async function pictureBytes(src: string, fetchStore: (url: string) => Promise<Response> = (url) => fetch(url)): Promise<Blob | null> {
  if (typeof src !== 'string') return null
  if (src.startsWith('blob:')) return objectUrlBlob(src)
  if (/^\/store\/[^/?#]+$/.test(src)) {
    const response = await fetchStore(src)
    return response.ok ? response.blob() : null
  }
  return null
}

/** A picture whose scene let it go while it was decoding (the scene graph empties a destroyed one's address). */
const dropped = (leaferImage: unknown, src: string) => {
  const config = (leaferImage as { config?: { url?: string } } | undefined)?.config
  return config !== undefined && config.url !== src
}

/** The bitmap of a picture's bytes, or the plain load when there are none or they do not decode. */
export function bitmapFirst(plain: LoadImage, decode: DecodeBitmap | undefined, bytesOf: (src: string) => Promise<Blob | null> = (src) => pictureBytes(src)): LoadImage {
  if (!decode) return plain
  return async (src, crossOrigin, leaferImage) => {
    const blob = await bytesOf(src).catch(() => null)
    if (!blob) return plain(src, crossOrigin, leaferImage)
    let bitmap: ImageBitmap
    try {
      bitmap = await decode(blob)
    } catch {
      return plain(src, crossOrigin, leaferImage)
    }
    // Nobody would close it: its pixels go now rather than at some later collection.
    if (dropped(leaferImage, src)) {
      bitmap.close()
      throw new Error('the picture was let go while it decoded')
    }
    return bitmap
  }
}

let installed = false

/** Makes the scene graph decode pictures as bitmaps (once per page, before any scene loads one). */
export function decodePicturesOffThread(origin: { loadImage: LoadImage }, decode: DecodeBitmap | undefined): void {
  if (installed) return
  installed = true
  origin.loadImage = bitmapFirst(origin.loadImage.bind(origin), decode)
}

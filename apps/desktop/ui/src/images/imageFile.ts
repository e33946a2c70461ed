// A picture file as it enters a document: decoded first (a file that does not decode is refused
// before anything is stored), and scaled down when it is so large that keeping and painting it
// would cost hundreds of megabytes.

/** Most pixels a stored picture keeps (about 16.8 megapixels). */
export const MAX_PICTURE_PIXELS = 4096 * 4096
/** Longest side a stored picture keeps. */
export const MAX_PICTURE_SIDE = 8192

/**
 * Most pixels a picture may claim before it is decoded at all (about 67 megapixels, 256 MB decoded):
 * its header is read first, so that a small file claiming an enormous picture is refused unread.
 */
export const MAX_DECODED_PIXELS = 8192 * 8192

export const PICTURE_TOO_LARGE = '无法读取该图片：图片尺寸过大（超过 6700 万像素）。'
export const UNREADABLE_PICTURE = '无法读取该图片：文件已损坏或不是受支持的图片格式。'
export const PICTURE_ENCODE_FAILED = '图片缩小失败：无法生成图片数据。'

/** The size a picture of w x h pixels is kept at: its own when within the bounds. */
export function boundedPictureSize(w: number, h: number): { w: number; h: number; scaled: boolean } {
  const s = Math.min(1, Math.sqrt(MAX_PICTURE_PIXELS / (w * h)), MAX_PICTURE_SIDE / w, MAX_PICTURE_SIDE / h)
  if (s >= 1) return { w, h, scaled: false }
  return { w: Math.max(1, Math.floor(w * s)), h: Math.max(1, Math.floor(h * s)), scaled: true }
}

/** A decoded picture ready to upload: its bytes (the file's own unless scaled) and pixel size. */
export interface PreparedPicture {
  blob: Blob
  width: number
  height: number
  scaled: boolean
}

export interface PictureCodec {
  /** Decodes the bytes; null when they are no picture. */
  decode(blob: Blob): Promise<{ width: number; height: number; source: CanvasImageSource; close?: () => void } | null>
  /** Draws the source at w x h and encodes it; null when encoding fails. */
  encode(source: CanvasImageSource, w: number, h: number, type: string): Promise<Blob | null>
}

/** The browser's codec: createImageBitmap to decode, a canvas to scale and encode. */
export const browserPictureCodec: PictureCodec = {
  async decode(blob) {
    try {
      const bitmap = await createImageBitmap(blob)
      if (!(bitmap.width > 0 && bitmap.height > 0)) {
        bitmap.close()
        return null
      }
      return { width: bitmap.width, height: bitmap.height, source: bitmap, close: () => bitmap.close() }
    } catch {
      return null
    }
  },
  encode(source, w, h, type) {
    const canvas = document.createElement('canvas')
    canvas.width = w
    canvas.height = h
    const context = canvas.getContext('2d')
    if (!context) return Promise.resolve(null)
    context.imageSmoothingQuality = 'high'
    context.drawImage(source, 0, 0, w, h)
    return new Promise((resolve) => canvas.toBlob((b) => resolve(b && b.size > 0 ? b : null), type, 0.92))
  },
}

/** The pixel size a PNG's header gives, or null for bytes that are no PNG header. */
export function pngHeaderSize(head: Uint8Array): { width: number; height: number } | null {
  const signature = [137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 73, 72, 68, 82]
  if (head.length < 24 || signature.some((b, i) => head[i] !== b)) return null
  const view = new DataView(head.buffer, head.byteOffset, head.byteLength)
  return { width: view.getUint32(16), height: view.getUint32(20) }
}

/**
 * Decodes a picture file and bounds its size. Throws `UNREADABLE_PICTURE` for bytes that do not
 * decode, `PICTURE_TOO_LARGE` for a PNG whose header claims more than `MAX_DECODED_PIXELS`, and
 * `PICTURE_ENCODE_FAILED` when a scaled copy cannot be made.
 */
export async function preparePicture(blob: Blob, codec: PictureCodec = browserPictureCodec): Promise<PreparedPicture> {
  const claimed = pngHeaderSize(new Uint8Array(await blob.slice(0, 24).arrayBuffer()))
  if (claimed && claimed.width * claimed.height > MAX_DECODED_PIXELS) throw new Error(PICTURE_TOO_LARGE)
  const decoded = blob.size > 0 ? await codec.decode(blob) : null
  if (!decoded) throw new Error(UNREADABLE_PICTURE)
  try {
    const size = boundedPictureSize(decoded.width, decoded.height)
    if (!size.scaled) return { blob, width: decoded.width, height: decoded.height, scaled: false }
    // A photograph stays a JPEG (a PNG of it would be several times larger); anything else becomes PNG.
    const type = blob.type === 'image/jpeg' ? 'image/jpeg' : 'image/png'
    const scaled = await codec.encode(decoded.source, size.w, size.h, type)
    if (!scaled) throw new Error(PICTURE_ENCODE_FAILED)
    return { blob: scaled, width: size.w, height: size.h, scaled: true }
  } finally {
    decoded.close?.()
  }
}

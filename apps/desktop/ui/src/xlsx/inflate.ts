import { NO_DECOMPRESSION, NOT_XLSX, TOO_LARGE, XlsxError } from './xlsxErrors'

/** Largest inflated size of one part of a workbook; a part that would grow beyond it is refused. */
export const MAX_INFLATED_PART = 64 * 1024 * 1024

/**
 * Inflates raw deflate data with the web view's decompression stream, stopping as soon as the
 * output would pass `limit` so that a small hostile file cannot fill the memory. Passing the
 * limit fails with `overflow` (by default the message for a part that is too large).
 */
export async function inflateRaw(data: Uint8Array, limit = MAX_INFLATED_PART, overflow = TOO_LARGE): Promise<Uint8Array> {
  if (typeof DecompressionStream !== 'function') throw new XlsxError(NO_DECOMPRESSION)
  let stream: ReadableStream<Uint8Array>
  try {
    stream = new Blob([data as BlobPart]).stream().pipeThrough(new DecompressionStream('deflate-raw' as CompressionFormat))
  } catch {
    throw new XlsxError(NO_DECOMPRESSION)
  }
  const reader = stream.getReader()
  const chunks: Uint8Array[] = []
  let total = 0
  try {
    for (;;) {
      const { done, value } = await reader.read()
      if (done) break
      total += value.length
      if (total > limit) {
        await reader.cancel().catch(() => undefined)
        throw new XlsxError(overflow)
      }
      chunks.push(value)
    }
  } catch (error) {
    if (error instanceof XlsxError) throw error
    throw new XlsxError(NOT_XLSX)
  }
  const out = new Uint8Array(total)
  let at = 0
  for (const chunk of chunks) {
    out.set(chunk, at)
    at += chunk.length
  }
  return out
}

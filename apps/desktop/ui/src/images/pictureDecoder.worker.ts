// Decodes picture bytes into bitmaps on a thread of its own and hands each bitmap back (moved, not
// copied). The page asks with { id, blob } and is answered { id, bitmap } or { id, error }.
/// <reference lib="webworker" />

interface DecodeRequest {
  id: number
  blob: Blob
}

self.onmessage = async (event: MessageEvent<DecodeRequest>) => {
  const { id, blob } = event.data
  try {
    // Turned as the file says, as an image element turns it.
    const bitmap = await createImageBitmap(blob, { imageOrientation: 'from-image' })
    ;(self as unknown as { postMessage(message: unknown, transfer: Transferable[]): void }).postMessage({ id, bitmap }, [bitmap])
  } catch (e) {
    self.postMessage({ id, error: String((e as Error)?.message ?? e) })
  }
}

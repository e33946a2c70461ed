// Scene pictures decoded as bitmaps: which addresses are decoded, every way back to the plain load,
// and that the scene graph's own drop of a picture closes its bitmap (the real image class of the
// scene graph, with a stand-in bitmap).
import { afterEach, describe, expect, it, vi } from 'vitest'
import { ImageManager, LeaferImage, Platform, Resource } from '@leafer/core'
import { setEditorServices } from '../../src/editor/serviceAdapter'
import { assetObjectUrl, clearAssetUrls } from '../../src/images/assetUrls'
import { bitmapFirst, pictureBytes } from '../../src/canvas/pictureDecoding'

afterEach(() => {
  clearAssetUrls()
  setEditorServices(null)
})

const bytes = new Blob(['jpeg bytes'], { type: 'image/jpeg' })
const stored = new Blob(['stored jpeg'], { type: 'image/jpeg' })

function fakeBitmap(width = 4000, height = 3000) {
  const bitmap = { width, height, close: vi.fn(() => ((bitmap.width = 0), (bitmap.height = 0))) }
  return bitmap
}

async function assetUrl(): Promise<string> {
  setEditorServices({ loadAsset: async () => bytes })
  return assetObjectUrl('photo')
}

const fetchStore = async (url: string) =>
  url === '/store/abc' ? new Response(stored) : new Response('', { status: 404 })

describe('scene pictures decoded as bitmaps', () => {
  const cases: Array<{
    name: string
    url: () => Promise<string>
    decode: ((blob: Blob) => Promise<unknown>) | undefined
    want: 'bitmap' | 'plain'
    decoded?: Blob
  }> = [
    { name: 'an asset URL decodes the bytes the cache holds', url: assetUrl, decode: async () => 'bitmap', want: 'bitmap', decoded: bytes },
    { name: "a store address decodes the store's bytes", url: async () => '/store/abc', decode: async () => 'bitmap', want: 'bitmap', decoded: stored },
    { name: 'a store address the store lacks loads as before', url: async () => '/store/gone', decode: async () => 'bitmap', want: 'plain' },
    { name: 'a revoked or foreign object URL loads as before', url: async () => 'blob:elsewhere', decode: async () => 'bitmap', want: 'plain' },
    { name: 'another address loads as before', url: async () => 'data:image/png;base64,AA==', decode: async () => 'bitmap', want: 'plain' },
    { name: 'bytes the decoder refuses load as before', url: assetUrl, decode: async () => Promise.reject(new Error('InvalidStateError')), want: 'plain' },
    { name: 'a web view without bitmaps loads as before', url: assetUrl, decode: undefined, want: 'plain' },
  ]

  for (const c of cases) {
    it(c.name, async () => {
      const url = await c.url()
      const plainImage = { plain: true }
      const plain = vi.fn(async () => plainImage)
      const decode = c.decode ? vi.fn(c.decode) : undefined
      const load = bitmapFirst(plain, decode as never, (src) => pictureBytes(src, fetchStore))
      const loaded = await load(url, undefined, { config: { url } })
      if (c.want === 'bitmap') {
        expect(loaded).toBe('bitmap')
        expect(plain).not.toHaveBeenCalled()
        expect(decode).toHaveBeenCalledWith(c.decoded)
      } else {
        expect(loaded).toBe(plainImage)
        expect(plain).toHaveBeenCalledWith(url, undefined, { config: { url } })
      }
    })
  }

  it('a picture let go while it decoded has its bitmap closed, and nobody is handed it', async () => {
    const url = await assetUrl()
    const bitmap = fakeBitmap()
    let finish: ((b: unknown) => void) | null = null
    const load = bitmapFirst(vi.fn(), () => new Promise((resolve) => (finish = resolve as never)))
    const image = { config: { url } }
    const loading = load(url, undefined, image)
    await vi.waitFor(() => expect(finish).not.toBeNull())
    image.config = { url: '' } // what the scene graph's destroy leaves
    finish!(bitmap)
    await expect(loading).rejects.toThrow()
    expect(bitmap.close).toHaveBeenCalled()
  })
})

describe('a bitmap in the scene graph', () => {
  const origin = Platform.origin

  afterEach(() => {
    Platform.origin = origin
  })

  async function shownPicture(width: number, height: number) {
    const url = await assetUrl()
    const bitmap = fakeBitmap(width, height)
    Platform.origin = { loadImage: bitmapFirst(async () => ({ plain: true }), async () => bitmap as never) } as never
    const image = new LeaferImage({ url })
    Resource.set(url, image)
    image.use = 1
    await new Promise((resolve, reject) => image.load(resolve, reject))
    expect(image.view).toBe(bitmap)
    return { url, bitmap, image }
  }

  it('is closed when the last scene showing a large picture lets it go', async () => {
    const { url, bitmap, image } = await shownPicture(4000, 3000)
    ImageManager.recycle(image)
    await vi.waitFor(() => expect(bitmap.close).toHaveBeenCalled())
    expect(Resource.get(url)).toBeUndefined()
  })

  it('of a small picture is closed when the recycled pictures are cleared', async () => {
    const { bitmap, image } = await shownPicture(300, 200)
    ImageManager.recycle(image)
    await vi.waitFor(() => expect(ImageManager.recycledList).toContain(image))
    expect(bitmap.close).not.toHaveBeenCalled()
    ImageManager.clearRecycled(true)
    expect(bitmap.close).toHaveBeenCalled()
  })
})

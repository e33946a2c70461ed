import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { setEditorServices } from '../../src/editor/serviceAdapter'
import {
  ASSET_URL_LIMIT, assetObjectUrl, assetObjectUrlNow, clearAssetUrls, holdObjectUrl, InsertionCache, onAssetUrlRevoked,
  renderedImage, renderedImageNow,
} from '../../src/images'

const md5 = (i: number) => i.toString(16).padStart(32, '0')
let loads: string[]
let revoked: string[]
let stopListening: () => void

beforeEach(() => {
  loads = []
  revoked = []
  setEditorServices({
    loadAsset: async (key) => {
      loads.push(key)
      if (key === 'missing') return null
      if (key === 'broken') throw new Error('read failed')
      return new Blob([key], { type: 'image/png' })
    },
  })
  stopListening = onAssetUrlRevoked((url) => revoked.push(url))
})

afterEach(() => {
  stopListening()
  clearAssetUrls()
  setEditorServices(null)
  vi.restoreAllMocks()
})

describe('asset object URLs', () => {
  it('reads an asset once for concurrent requests and then answers from the cache', async () => {
    const [a, b] = await Promise.all([assetObjectUrl(md5(1)), assetObjectUrl(md5(1))])
    expect(a).toMatch(/^blob:/)
    expect(b).toBe(a)
    expect(assetObjectUrlNow(md5(1))).toBe(a)
    expect(await assetObjectUrl(md5(1))).toBe(a)
    expect(loads).toEqual([md5(1)])
  })

  it('gives the empty text for an asset that cannot be read, and nothing stays cached', async () => {
    expect(await assetObjectUrl('missing')).toBe('')
    expect(await assetObjectUrl('broken')).toBe('')
    expect(await assetObjectUrl('')).toBe('')
    expect(assetObjectUrlNow('missing')).toBe('')
    setEditorServices(null)
    expect(await assetObjectUrl(md5(9))).toBe('')
  })

  it('the 121st distinct asset releases the first URL', async () => {
    const spy = vi.spyOn(URL, 'revokeObjectURL')
    const first = await assetObjectUrl(md5(0))
    for (let i = 1; i < ASSET_URL_LIMIT; i++) await assetObjectUrl(md5(i))
    expect(spy).not.toHaveBeenCalled()
    await assetObjectUrl(md5(ASSET_URL_LIMIT))
    expect(spy).toHaveBeenCalledTimes(1)
    expect(spy).toHaveBeenCalledWith(first)
    expect(revoked).toEqual([first])
    expect(assetObjectUrlNow(md5(0))).toBe('')
    expect(assetObjectUrlNow(md5(1))).not.toBe('')
  })

  it('an evicted URL that is still shown is revoked only when its last hold goes, and a miss makes a new one', async () => {
    const spy = vi.spyOn(URL, 'revokeObjectURL')
    const shown = await assetObjectUrl(md5(0))
    const releaseA = holdObjectUrl(shown)
    const releaseB = holdObjectUrl(shown)
    for (let i = 1; i <= ASSET_URL_LIMIT; i++) await assetObjectUrl(md5(i))
    expect(assetObjectUrlNow(md5(0))).toBe('')
    expect(spy).not.toHaveBeenCalledWith(shown)

    const again = await assetObjectUrl(md5(0))
    expect(again).toMatch(/^blob:/)
    expect(again).not.toBe(shown)

    releaseA()
    releaseA()
    expect(spy).not.toHaveBeenCalledWith(shown)
    releaseB()
    expect(spy).toHaveBeenCalledWith(shown)
    expect(revoked).toContain(shown)
  })

  it('a held URL that stays in the cache is not revoked when released', async () => {
    const spy = vi.spyOn(URL, 'revokeObjectURL')
    const url = await assetObjectUrl(md5(3))
    holdObjectUrl(url)()
    expect(spy).not.toHaveBeenCalled()
    expect(assetObjectUrlNow(md5(3))).toBe(url)
  })
})

describe('rendered images without crop or filters', () => {
  it('are the asset URL itself', async () => {
    expect(renderedImageNow(md5(5), null, null)).toBe('')
    const url = await renderedImage(md5(5), [0, 0, 1, 1], { shadow: true })
    expect(url).toBe(assetObjectUrlNow(md5(5)))
    expect(renderedImageNow(md5(5), null, { glow: true })).toBe(url)
    expect(renderedImageNow(md5(5), [0.1, 0.1, 0.5, 0.5], null)).toBe(url)
  })
})

describe('InsertionCache', () => {
  it('drops the oldest inserted entry first and reports replaced values', () => {
    const dropped: string[] = []
    const cache = new InsertionCache<number>(2, (key, value) => dropped.push(`${key}=${value}`))
    cache.set('a', 1)
    cache.set('b', 2)
    cache.get('a')
    cache.set('c', 3)
    expect(dropped).toEqual(['a=1'])
    cache.set('b', 20)
    expect(dropped).toEqual(['a=1', 'b=2'])
    cache.set('d', 4)
    expect(dropped).toEqual(['a=1', 'b=2', 'c=3'])
    expect([cache.get('b'), cache.get('d'), cache.size]).toEqual([20, 4, 2])
  })
})

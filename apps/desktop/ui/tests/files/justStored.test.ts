// The assets of an opened package are read once from the page's own copy, not back from the store.
import { afterEach, describe, expect, it, vi } from 'vitest'
import { createDesktopAdapter } from '../../src/files/desktopAdapter'
import { createJustStored } from '../../src/files/justStored'
import { fileRoad, sampleDocument } from './fileRoad'

afterEach(() => vi.useRealTimers())

const bytes = (n: number, fill = 7) => new Uint8Array(n).fill(fill)

describe('assets just stored', () => {
  it('gives each once, keeps none past the budget and lets all go a while after the last', async () => {
    vi.useFakeTimers()
    const kept = createJustStored({ budget: 10, keepMs: 1000 })
    kept.keep('a', bytes(4))
    kept.keep('b', bytes(5))
    kept.keep('c', bytes(2))
    expect(kept.size()).toBe(9)
    expect(new Uint8Array(await kept.take('a')!.arrayBuffer())).toEqual(bytes(4))
    expect(kept.take('a')).toBeNull()
    expect(kept.take('c')).toBeNull()
    vi.advanceTimersByTime(999)
    kept.keep('d', bytes(1))
    vi.advanceTimersByTime(999)
    expect(kept.take('b')).not.toBeNull()
    vi.advanceTimersByTime(1)
    expect(kept.take('d')).toBeNull()
    expect(kept.size()).toBe(0)
  })

  it('serves a picture of an opened document without asking the host for it again', async () => {
    const justStored = createJustStored()
    const road = fileRoad({ stored: (md5, data) => justStored.keep(md5, data) })
    const doc = sampleDocument(road.host)
    const photo = doc.pages[1].blocks[1].image!.md5
    const photoBytes = road.host.assets.get(photo)!
    await road.service.writeDocumentFile('/w/a.tv', doc, 'doc', null)
    road.host.assets.clear()
    await road.service.readDocumentFile('/w/a.tv')
    const adapter = createDesktopAdapter({ invoke: road.host.invoke, service: road.service, builtInDocAttrs: () => [], justStored })
    road.host.calls.length = 0
    const first = await adapter.loadAsset!(photo)
    expect(new Uint8Array(await first!.arrayBuffer())).toEqual(photoBytes)
    expect(road.host.calls.filter((c) => c.name === 'asset_read')).toEqual([])
    // Given once: the next read goes to the store, which holds the same bytes.
    const second = await adapter.loadAsset!(photo)
    expect(new Uint8Array(await second!.arrayBuffer())).toEqual(photoBytes)
    expect(road.host.calls.filter((c) => c.name === 'asset_read')).toHaveLength(1)
  })
})

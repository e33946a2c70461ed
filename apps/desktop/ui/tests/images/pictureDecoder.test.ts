// The decoder pool: pictures spread over a few decoding threads at once, and every way a thread
// can fail ends in the page's own decoder or a rejection the caller turns into the plain load.
import { describe, expect, it, vi } from 'vitest'
import { createDecoderPool, openBitmaps, type DecoderThread } from '../../src/images/pictureDecoder'

type Answer = 'bitmap' | 'refuse' | 'break' | 'silent'

/** A stand-in decoding thread that answers each request as told, when the test lets it. */
function thread(answer: Answer) {
  const asked: { id: number; blob: Blob }[] = []
  const t: DecoderThread & { asked: typeof asked; answerAll(): void; terminated: boolean } = {
    asked,
    terminated: false,
    onmessage: null,
    onerror: null,
    postMessage: (message) => void asked.push(message),
    terminate: () => void (t.terminated = true),
    answerAll() {
      for (const { id } of asked.splice(0)) {
        if (answer === 'break') t.onerror?.({})
        else if (answer === 'refuse') t.onmessage?.({ data: { id, error: 'bad bytes' } } as never)
        else if (answer === 'bitmap') t.onmessage?.({ data: { id, bitmap: bitmapOf('thread') } } as never)
      }
    },
  }
  return t
}

function bitmapOf(from: string): ImageBitmap {
  const bitmap = { from, width: 10, height: 10, close: () => void (bitmap.width = 0) }
  return bitmap as unknown as ImageBitmap
}
const blob = (n: number) => new Blob([`picture ${n}`])

describe('the picture decoder pool', () => {
  it('decodes several pictures at once on up to its number of threads, the least busy first', async () => {
    const threads: ReturnType<typeof thread>[] = []
    const decode = createDecoderPool({ startThread: () => (threads.push(thread('bitmap')), threads.at(-1)!), threads: 3, inPage: undefined })
    const decoding = [1, 2, 3, 4, 5].map((n) => decode(blob(n)))
    expect(threads.map((t) => t.asked.length)).toEqual([2, 2, 1])
    threads.forEach((t) => t.answerAll())
    const bitmaps = await Promise.all(decoding)
    expect(bitmaps.map((b) => (b as unknown as { from: string }).from)).toEqual(Array(5).fill('thread'))
    // An idle pool reuses its threads.
    void decode(blob(6))
    expect(threads).toHaveLength(3)
  })

  const cases: Array<{ name: string; answer: Answer | 'none' | 'throws'; inPage: boolean; want: 'page' | 'rejects' }> = [
    { name: 'bytes a thread refuses get a try in the page', answer: 'refuse', inPage: true, want: 'page' },
    { name: 'bytes nobody can decode reject', answer: 'refuse', inPage: false, want: 'rejects' },
    { name: 'a thread that breaks hands its pictures to the page', answer: 'break', inPage: true, want: 'page' },
    { name: 'a web view without threads decodes in the page', answer: 'none', inPage: true, want: 'page' },
    { name: 'threads that cannot start leave the page to decode', answer: 'throws', inPage: true, want: 'page' },
    { name: 'with no thread and no decoder in the page the picture rejects', answer: 'none', inPage: false, want: 'rejects' },
  ]
  for (const c of cases) {
    it(c.name, async () => {
      const started: ReturnType<typeof thread>[] = []
      const inPage = c.inPage ? vi.fn(async () => bitmapOf('page')) : undefined
      const decode = createDecoderPool({
        startThread: () => {
          if (c.answer === 'throws') throw new Error('no workers here')
          if (c.answer === 'none') return null
          started.push(thread(c.answer))
          return started.at(-1)!
        },
        threads: 2,
        inPage,
      })
      const decoding = decode(blob(1))
      started.forEach((t) => t.answerAll())
      if (c.want === 'rejects') await expect(decoding).rejects.toThrow()
      else expect(((await decoding) as unknown as { from: string }).from).toBe('page')
      if (c.answer === 'break') {
        expect(started[0].terminated).toBe(true)
        // Once one broke, later pictures go to the page at once.
        await decode(blob(2))
        expect(started).toHaveLength(1)
        expect(inPage).toHaveBeenCalledTimes(2)
      }
    })
  }

  it('counts the bitmaps it handed out until they are closed', async () => {
    const before = openBitmaps()
    const decode = createDecoderPool({ startThread: () => null, threads: 1, inPage: async () => bitmapOf('page') })
    const bitmaps = await Promise.all([decode(blob(1)), decode(blob(2))])
    expect(openBitmaps()).toEqual({ count: before.count + 2, bytes: before.bytes + 2 * 400 })
    bitmaps.forEach((b) => b.close())
    expect(openBitmaps()).toEqual(before)
  })
})

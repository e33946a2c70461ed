import { describe, expect, it } from 'vitest'
import { createCloseRequestHandler } from '../../src/shell/closeRequest'
import { maximisedInsets } from '../../src/shell/insets'

describe('maximised insets', () => {
  it('gives 8 px on every side for a frame 8 px beyond the work area', () => {
    const available = { left: 0, top: 0, width: 1280, height: 760 }
    expect(maximisedInsets(available, { left: -8, top: -8, width: 1296, height: 776 })).toEqual({ top: 8, right: 8, bottom: 8, left: 8 })
  })

  it('gives nothing for a window inside the work area and rounds fractions', () => {
    const available = { left: 0, top: 24, width: 1280, height: 776 }
    expect(maximisedInsets(available, { left: 100, top: 100, width: 600, height: 400 })).toEqual({ top: 0, right: 0, bottom: 0, left: 0 })
    expect(maximisedInsets(available, { left: 0, top: 20.4, width: 1280, height: 780 })).toEqual({ top: 4, right: 0, bottom: 0, left: 0 })
  })
})

describe('close request', () => {
  function setup(answer: boolean) {
    let release: (v: boolean) => void = () => {}
    const asked: number[] = []
    const destroyed: number[] = []
    const handler = createCloseRequestHandler({
      askUnsaved: () => { asked.push(1); return new Promise<boolean>((r) => (release = r)) },
      destroy: async () => { destroyed.push(1) },
    })
    return { handler, asked, destroyed, answer: () => release(answer) }
  }

  it('ignores a second request while the question is open, then destroys on proceed', async () => {
    const s = setup(true)
    const first = s.handler.request()
    expect(s.handler.closing).toBe(true)
    expect(await s.handler.request()).toBe(false)
    expect(s.asked).toHaveLength(1)
    s.answer()
    expect(await first).toBe(false)
    expect(s.destroyed).toHaveLength(1)
    expect(s.handler.closeConfirmed).toBe(true)
    expect(await s.handler.request()).toBe(true)
  })

  it('keeps the window when the user stays, and asks again next time', async () => {
    const s = setup(false)
    const first = s.handler.request()
    s.answer()
    await first
    expect(s.destroyed).toHaveLength(0)
    expect(s.handler.closing).toBe(false)
    void s.handler.request()
    expect(s.asked).toHaveLength(2)
  })

  it('still closes when destroying fails', async () => {
    const handler = createCloseRequestHandler({ askUnsaved: async () => true, destroy: () => Promise.reject(new Error('gone')) })
    await handler.request()
    expect(handler.closeConfirmed).toBe(true)
  })
})

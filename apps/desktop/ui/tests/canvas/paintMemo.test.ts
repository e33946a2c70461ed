import { describe, expect, it } from 'vitest'
import { createPaintMemo, type PaintInputs } from '../../src/canvas/paintMemo'

const page = {}
const view = {}
const inputs = (extra: Partial<PaintInputs> = {}): PaintInputs => ({
  page, view, scale: 1, skipped: '', zOf: null, refs: null, readonly: false, printing: false, print: false, ...extra,
})

describe('the paint memo', () => {
  it.each([
    ['a new page record (its section was laid out again)', { page: {} }],
    ['a new canvas (the page scrolled away and back)', { view: {} }],
    ['another zoom', { scale: 1.25 }],
    ['a block of the page opened for typing', { skipped: 'b1' }],
    ['another stacking order', { zOf: () => 0 }],
    ['a print', { printing: true, print: true }],
  ])('paints a page again after %s, and not when nothing changed', (_what, change) => {
    const memo = createPaintMemo()
    memo.note(3, inputs(), null)
    expect(memo.current(3, inputs(), 7)).toBe(true)
    expect(memo.current(3, inputs(change), 7)).toBe(false)
  })

  it('paints a page that showed fields again when the fields change, one that showed none not', () => {
    const memo = createPaintMemo()
    memo.note(1, inputs(), 4)
    memo.note(2, inputs(), null)
    expect(memo.current(1, inputs(), 4)).toBe(true)
    expect(memo.current(1, inputs(), 5)).toBe(false)
    expect(memo.current(2, inputs(), 5)).toBe(true)
  })

  it('keeps a raster when the page changed only in blocks left out of it', () => {
    const changed = { before: page, next: {}, ids: ['typed'] as string[] | null }
    const memo = createPaintMemo((a, b) => (a === changed.before && b === changed.next ? changed.ids : null))
    memo.note(1, inputs({ skipped: 'typed' }), null)
    expect(memo.current(1, inputs({ page: changed.next, skipped: 'typed' }), 0)).toBe(true)
    expect(memo.current(1, inputs({ page: changed.next, skipped: '' }), 0)).toBe(false)
    changed.ids = ['typed', 'other']
    expect(memo.current(1, inputs({ page: changed.next, skipped: 'typed' }), 0)).toBe(false)
    changed.ids = null
    expect(memo.current(1, inputs({ page: changed.next, skipped: 'typed' }), 0)).toBe(false)
  })

  it('forgets pages whose rasters went, and everything on a full repaint', () => {
    const memo = createPaintMemo()
    memo.note(1, inputs(), null)
    memo.note(2, inputs(), null)
    memo.retain(new Set([2]))
    expect([memo.current(1, inputs(), 0), memo.current(2, inputs(), 0)]).toEqual([false, true])
    memo.clear()
    expect(memo.current(2, inputs(), 0)).toBe(false)
  })
})
